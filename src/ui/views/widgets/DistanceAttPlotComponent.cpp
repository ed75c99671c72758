/*
 * Builds attenuation curves as paths in the unit square and paints them stretched over the
 * component. The curve is stroked 1 pixel wide and the closed area is filled at 20% alpha, pink
 * for gain and cyan for EQ.
 */
#include "ui/views/widgets/DistanceAttPlotComponent.h"

namespace brisel
{

DistanceAttPlotComponent::DistanceAttPlotComponent(bool eq) : isEq(eq)
{
    // Purely visual: clicks pass through to the handles and the parent.
    setInterceptsMouseClicks(false, false);
}

juce::Path DistanceAttPlotComponent::makeCurvePath(const std::function<float(float)>& factor)
{
    constexpr int steps = 128;
    juce::Path curve;
    // Starting at (0, 0) and ending at (1, 1) makes the path's bounds exactly the unit square when
    // the factors lie in 0..1. Paint's scale-to-fit relies on that.
    curve.startNewSubPath(0.0f, 0.0f);
    for (int j = 0; j <= steps; ++j)
    {
        // Gives 129 points for j = 0..128; 1/128 is exact in float, so x is exactly 1 at the last
        // step.
        const auto x = static_cast<float>(j) * (1.0f / steps);
        curve.lineTo(x, 1.0f - factor(x));
    }
    curve.lineTo(1.0f, 1.0f);
    return curve;
}

juce::Path DistanceAttPlotComponent::makeClosedPath(const juce::Path& curve)
{
    juce::Path area;
    area.startNewSubPath(0.0f, 0.0f);
    // Appends the curve, then closes the shape down the right edge and along the bottom edge (y =
    // 1).
    area.addPath(curve);
    area.lineTo(1.0f, 1.0f);
    area.lineTo(0.0f, 1.0f);
    area.closeSubPath();
    return area;
}

void DistanceAttPlotComponent::setPaths(juce::Path curve, juce::Path area)
{
    curvePath = std::move(curve);
    areaPath = std::move(area);
    repaint();
}

void DistanceAttPlotComponent::paint(juce::Graphics& g)
{
    // Both paths hold (0, 0) and (1, 1), so the unit square fills the component.
    const auto toBounds = curvePath.getTransformToScaleToFit(getLocalBounds().toFloat(), false);
    const auto colour = isEq ? juce::Colour::fromRGB(52, 159, 183) : juce::Colour::fromRGB(210, 156, 156);
    g.setColour(colour);
    g.strokePath(curvePath, juce::PathStrokeType(1.0f), toBounds);
    g.setColour(colour.withAlpha(0.2f));
    g.fillPath(areaPath, toBounds);
}

} // namespace brisel
