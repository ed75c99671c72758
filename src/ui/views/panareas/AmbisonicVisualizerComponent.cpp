/*
 * Shows the embedded ambisonic picture in a child that is kept at pictureShare of each side and
 * centred on every resize; the component itself shows the dragging-hand cursor.
 */
#include "ui/views/panareas/AmbisonicVisualizerComponent.h"

#include "shared/EmbeddedImage.h"

namespace brisel
{

namespace
{
constexpr float pictureShare = 0.65f; // of the component's width and height
} // namespace

AmbisonicVisualizerComponent::AmbisonicVisualizerComponent()
{
    image.setImage(loadEmbeddedImage("LeftPanAreaAmbisonicImage.png"));
    image.setBufferedToImage(true);
    image.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(image);
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

void AmbisonicVisualizerComponent::resized()
{
    // Example: a 400 × 300 component gives a 260 × 195 picture.
    image.setSize(juce::roundToInt(getWidth() * pictureShare), juce::roundToInt(getHeight() * pictureShare));
    image.setCentreRelative(0.5f, 0.5f);
}

} // namespace brisel
