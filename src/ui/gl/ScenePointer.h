#pragma once
// What the pointer means in the 3-D view: which object the pick pass found under it, and where a drag
// puts the source group. Pure functions; any thread.

#include <juce_opengl/juce_opengl.h>

namespace brisel::pointer
{

/** Picked-object values: nothing, the group handle; 0 or more is a channel index. */
inline constexpr int nothingPicked = -1;
inline constexpr int handlePicked = 100;

/** The object of a pick-pass pixel's red and green bytes. */
int pickedObjectOf(juce::uint8 red, juce::uint8 green);

/** The group position, as normalised X (left to right) and Z (bottom to top), that puts the dragged
    point under the mouse. The mouse is in view pixels of a square view of side viewWidth; depth is the
    depth buffer's value under the mouse (0 near, 1 far), which blends between the scene's near and far
    planes. channelOffset is the dragged channel's GL offset (x, y) from the group, zero for the handle. */
juce::Point<float> groupPositionForDrag(juce::Point<float> mouse, float viewWidth, float depth,
                                        juce::Point<float> channelOffset);

} // namespace brisel::pointer
