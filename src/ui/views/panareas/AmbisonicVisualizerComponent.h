#pragma once
// The top view's picture of an ambisonic sound field, "LeftPanAreaAmbisonicImage.png", at 65 % of the
// component and centred; its owner turns the picture with the yaw. The picture ignores the mouse, so
// the component itself receives it. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace brisel
{

class AmbisonicVisualizerComponent : public juce::Component
{
public:
    AmbisonicVisualizerComponent();

    void resized() override;

    juce::ImageComponent& getImage() noexcept { return image; }

private:
    juce::ImageComponent image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AmbisonicVisualizerComponent)
};

} // namespace brisel
