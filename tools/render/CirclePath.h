#pragma once

// A circular path of the source group around the listener in the horizontal plane, written to the
// plug-in as automation of its X and Y position.

#include <juce_graphics/juce_graphics.h>

namespace brisel::render
{
struct CirclePath
{
    double radius = 0.0;
    /** One turn takes this long; positive turns clockwise seen from above (front, right, back, left). */
    double periodSeconds = 1.0;

    /** X (right) and Y (front) at a time from the start; the path starts in front of the listener. */
    juce::Point<double> positionAt(double seconds) const;
};
} // namespace brisel::render
