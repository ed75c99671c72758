#pragma once

// A minimal juce::AudioProcessor with configurable main buses, for the channel-mapping tests.
#include "shared/ProcessorBase.h"

#include <optional>

namespace layoutstest
{

class BusTestProcessor : public brisel::ProcessorBase
{
public:
    /** A processor with a main input bus (when input is set) and a main output bus (when output is
        set); a disabled() set gives a bus that exists but is disabled. */
    BusTestProcessor(std::optional<juce::AudioChannelSet> input, std::optional<juce::AudioChannelSet> output)
        : brisel::ProcessorBase(makeProperties(input, output))
    {
    }

    const juce::String getName() const override { return "BusTestProcessor"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    using brisel::ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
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
