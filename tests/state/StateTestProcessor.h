#pragma once

// A minimal processor that owns a state controller the way the plug-in does, with a settable sample
// rate, for the state tests. Message (test) thread only.

#include "state/ApvtsManager.h"
#include "state/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace statetest
{

class StateTestProcessor : public juce::AudioProcessor,
                           public brisel::IPreferredChannelConfigProvider,
                           public brisel::IAudioStateProvider
{
public:
    StateTestProcessor() : manager(*this, *this, *this) {}

    /** Sets a parameter to a value in its own range, as the host would (notifying listeners). */
    void set(const juce::String& id, float rangedValue)
    {
        auto* parameter = manager.getParameter(id);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(rangedValue));
    }

    void setSampleRate(double newRate)
    {
        sampleRate = newRate;
        brisel::IAudioStateProvider::sendChangeMessage();
    }

    std::set<brisel::SpeakerLayout::ID> getPreferredChannelConfigList(brisel::SpeakerLayout::IOType) override
    {
        return {};
    }
    double getCurrentSampleRate() const override { return sampleRate; }
    int getCurrentBlockSize() const override { return 512; }

    const juce::String getName() const override { return "StateTestProcessor"; }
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

    double sampleRate = 0.0; // before prepareToPlay, as in a host
    brisel::ApvtsManager manager;
};

} // namespace statetest
