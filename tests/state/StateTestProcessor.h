#pragma once

// A minimal processor that owns a state controller the way the plug-in does, with a settable sample
// rate, for the state tests. Message (test) thread only.

#include "shared/ParameterIds.h"
#include "shared/ProcessorBase.h"
#include "state/ApvtsManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace statetest
{

class StateTestProcessor : public brisel::ProcessorBase,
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
    using brisel::ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

    double sampleRate = 0.0; // before prepareToPlay, as in a host
    brisel::ApvtsManager manager;
};

} // namespace statetest
