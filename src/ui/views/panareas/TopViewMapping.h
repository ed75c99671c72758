#pragma once
// Where a scene point appears in the top view: seen from above with the front at the top, the scene
// cube's -3 ... 3 spans the view on both axes. Height is not shown. Any thread.

#include "shared/SceneGeometry.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_opengl/juce_opengl.h> // juce::Vector3D

namespace brisel
{

/** The point relative to the view's size: (0, 0) top left, (1, 1) bottom right, for scene x right and
    y front in scene units. */
inline juce::Point<float> topViewRelativePoint(const juce::Vector3D<double>& scenePoint)
{
    const auto width = 2.0 * scene::halfWidth;
    return {static_cast<float>((scenePoint.x + scene::halfWidth) / width),
            static_cast<float>(1.0 - (scenePoint.y + scene::halfWidth) / width)};
}

} // namespace brisel
