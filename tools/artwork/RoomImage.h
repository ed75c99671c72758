#pragma once
// The 3-D view's background: the room of the scene (-3 ... 3 on each axis) in the view's fixed
// perspective, so sprites drawn by the renderer stand on its floor. Message thread only.

#include <juce_graphics/juce_graphics.h>

namespace artwork
{

/** "RightPanArea_dark.png" or "RightPanArea_light.png" (512 x 512). */
juce::Image drawRoom(bool dark);

} // namespace artwork
