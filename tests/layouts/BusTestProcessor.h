#pragma once

// A minimal juce::AudioProcessor with configurable main buses, for the channel-mapping tests.
#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace layoutstest
{

class BusTestProcessor : public juce::AudioProcessor
{
public:
    /** A processor with a main input bus (when input is set) and a main output bus (when output is
        set); a disabled() set gives a bus that exists but is disabled. */
    BusTestProcessor(std::optional<juce::AudioChannelSet> input, std::optional<juce::AudioChannelSet> output)
        : juce::AudioProcessor(makeProperties(input, output))
    {
    }

    const juce::String getName() const override { return "BusTestProcessor"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return "Default"; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}
    bool isBusesLayoutSupported(const BusesLayout&) const override { return true; }

private:
    static BusesProperties makeProperties(const std::optional<juce::AudioChannelSet>& input,
                                          const std::optional<juce::AudioChannelSet>& output)
    {
        BusesProperties properties;
        if (input)
            properties = properties.withInput("Input", *input, !input->isDisabled());
        if (output)
            properties = properties.withOutput("Output", *output, !output->isDisabled());
        return properties;
    }
};

} // namespace layoutstest
