#pragma once

// Draws an attenuation curve and the area under it. The paths are made in the unit square (x =
// distance / largest distance shown, y = 1 - attenuation factor) and stretched over the component
// when painted. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brisel
{

class DistanceAttPlotComponent : public juce::Component
{
public:
    /** isEq picks the EQ plot's cyan, else the gain plot's pink. */
    explicit DistanceAttPlotComponent(bool isEq);

    /** The curve of factor(x) for x in 0..1 in 128 steps, from (0, 0) to (1, 1). */
    static juce::Path makeCurvePath(const std::function<float(float)>& factor);
    /** The curve closed along the bottom edge. */
    static juce::Path makeClosedPath(const juce::Path& curve);

    void setPaths(juce::Path curve, juce::Path area);
    const juce::Path& getCurvePath() const noexcept { return curvePath; }

    void paint(juce::Graphics& g) override;

private:
    juce::Path curvePath;
    juce::Path areaPath;
    const bool isEq;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DistanceAttPlotComponent)
};

} // namespace brisel
