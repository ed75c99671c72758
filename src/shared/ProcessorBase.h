#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace brisel
{

/** Base of every processing-graph node: fixed answers for the parts of juce::AudioProcessor a node
    does not use (no editor, programs, state or MIDI). The graph host listens to each node's change
    broadcaster. A node implements prepareToPlay, releaseResources and the float processBlock. */
class ProcessorBase : public juce::AudioProcessor, public juce::ChangeBroadcaster
{
public:
    ProcessorBase() = default;
    explicit ProcessorBase(const BusesProperties& buses) : juce::AudioProcessor(buses) {}

    const juce::String getName() const override { return {}; }

    using juce::AudioProcessor::processBlock;
    void processBlock(juce::AudioBuffer<double>&, juce::MidiBuffer&) override {}

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    int getNumPrograms() override { return 0; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}
};

} // namespace brisel
