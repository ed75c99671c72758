#pragma once

#include <juce_events/juce_events.h>

namespace brisel
{

/** Sample rate and block size of the last prepareToPlay. Broadcasts a change (message thread) at
    the end of every prepareToPlay. */
class IAudioStateProvider : public juce::ChangeBroadcaster
{
public:
    ~IAudioStateProvider() override = default;

    virtual double getCurrentSampleRate() const = 0;
    virtual int getCurrentBlockSize() const = 0;
};

} // namespace brisel
