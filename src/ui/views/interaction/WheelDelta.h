#pragma once
// Which way and how far a wheel event moves a value: turning the wheel up (away from the user) or
// swiping right raises it, whichever way the user's system scrolls. Pure; any thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace brisel
{

/** The wheel's movement in JUCE's wheel units (about 0.2 per notch on Linux), positive to raise a
    value. A mostly horizontal movement counts, right raising. */
inline float wheelDelta(const juce::MouseWheelDetails& wheel) noexcept
{
    const auto delta = std::abs(wheel.deltaX) > std::abs(wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    return wheel.isReversed ? -delta : delta;
}

} // namespace brisel
