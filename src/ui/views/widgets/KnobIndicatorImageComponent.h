#pragma once

// The rotating indicator of a knob, in one of the named colours ("gray", "pink", "green", "yellow",
// "purple"). Shows the embedded indicator image of the colour, or draws a ring with a dot at the top
// when that image is not embedded. The owner rotates it with a component transform. Message thread
// only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace brisel
{

class KnobIndicatorImageComponent : public juce::ImageComponent
{
public:
    KnobIndicatorImageComponent();

    /** Any other name leaves the current colour unchanged. */
    void setImageByColor(juce::String colorName);

    const juce::String& getColorName() const noexcept { return colorName; }

    void paint(juce::Graphics& g) override;

private:
    juce::String colorName;
    juce::Colour fallbackColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KnobIndicatorImageComponent)
};

} // namespace brisel
