#pragma once
// Surfaces made by sweeping a cross-section around the vertical axis: rings, arcs and curved walls.
// Any thread.

#include "ModelMesh.h"

namespace models
{

struct SweptBand
{
    enum class Caps
    {
        none,
        flat,             // each end closed by a fan over the section's corners
        fanClosingOnFirst // the same fan carried round to the first corner again (one zero-area triangle)
    };

    /** Corners of the cross-section as (distance from the axis, height). */
    std::vector<juce::Point<double>> section;
    /** A tube when true; a strip facing upwards through the corners when false. */
    bool sectionIsClosed = true;
    /** Angles in radians from the front (-z) towards the right (+x); ignored for a full circle. */
    double startAngle = 0.0, endAngle = 0.0;
    bool fullCircle = false;
    /** Places the section is copied to, evenly spread; a full circle does not repeat the first. */
    int stations = 2;
    Caps caps = Caps::none;
};

ModelMesh sweep(const SweptBand& band);

} // namespace models
