#pragma once

// A timer whose tick runs a function set by its owner. Message thread only.

#include <juce_events/juce_events.h>

#include <functional>

namespace brisel
{

class CustomizableTimer : public juce::Timer
{
public:
    /** Called on every tick; nothing happens while it is empty. */
    std::function<void()> onTick;

    void timerCallback() override
    {
        if (onTick)
            onTick();
    }
};

} // namespace brisel
