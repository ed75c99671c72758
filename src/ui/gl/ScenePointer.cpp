#include "ui/gl/ScenePointer.h"

#include "shared/SceneGeometry.h"
#include "ui/gl/ViewShaders.h"

#include <cmath>

namespace brisel::pointer
{

namespace
{
constexpr auto sceneWidth = static_cast<float>(2.0 * scene::halfWidth);
constexpr auto halfWidth = static_cast<float>(scene::halfWidth);

// Where the far wall's edges (x = -3 and 3 at the front) appear, as fractions of the view.
constexpr float farWallLeft = 0.212f, farWallRight = 0.8f;
// Depth-buffer values of the scene's back and front planes, as the blend reads them.
constexpr float nearDepth = 0.088f;
constexpr double depthSpan = 0.7070000171661377;
} // namespace

int pickedObjectOf(juce::uint8 red, juce::uint8 green)
{
    const auto step = static_cast<int>(std::lround(red / (255.0 / shaders::pickSteps)));
    if (step == 0)
        return nothingPicked;
    return green == 255 ? handlePicked : step - 1;
}

juce::Point<float> groupPositionForDrag(juce::Point<float> mouse, float viewWidth, float depth,
                                        juce::Point<float> channelOffset)
{
    const auto a = viewWidth;
    const juce::Point<float> b{mouse.x, a - mouse.y};
    const auto onFarWall = (b - juce::Point<float>(farWallLeft * a, farWallLeft * a)) /
                               (farWallRight * a - farWallLeft * a) * sceneWidth -
                           juce::Point<float>(halfWidth, halfWidth);
    const auto onNearPlane = b / a * sceneWidth - juce::Point<float>(halfWidth, halfWidth);
    const auto e = static_cast<float>((depth - nearDepth) / depthSpan);
    const auto h = onFarWall * e + onNearPlane * (1.0f - e) - channelOffset;
    return (h + juce::Point<float>(halfWidth, halfWidth)) / sceneWidth;
}

} // namespace brisel::pointer
