/*
 * Shows a knob indicator picked by colour name from five entries, each with an embedded image and
 * a fallback colour. When the image is not embedded, paint draws a ring and a dot in that colour.
 * An unknown name keeps the previous choice.
 */
#include "ui/views/widgets/KnobIndicatorImageComponent.h"

#include "shared/EmbeddedImage.h"

namespace brisel
{

namespace
{
struct IndicatorColour
{
    const char* name;
    const char* imageName;
    juce::uint32 fallback; // the script's text colour of the same name
};

constexpr IndicatorColour indicatorColours[] = {
    {"gray", "KnobIndicatorGray.png", 0xff888888},     {"pink", "KnobIndicatorPink.png", 0xffff9898},
    {"green", "KnobIndicatorGreen.png", 0xff95ff99},   {"yellow", "KnobIndicatorYellow.png", 0xffffe76a},
    {"purple", "KnobIndicatorPurple.png", 0xffd8a7ff},
};
} // namespace

KnobIndicatorImageComponent::KnobIndicatorImageComponent()
{
    // The drawing is cached in an image and redrawn only when repainted.
    setBufferedToImage(true);
    setInterceptsMouseClicks(false, false);
}

void KnobIndicatorImageComponent::setImageByColor(juce::String name)
{
    // The same name again reloads nothing and skips the repaint.
    if (name == colorName)
        return;
    for (const auto& colour : indicatorColours)
    {
        // A name matching no entry runs through the loop and changes nothing.
        if (name != colour.name)
            continue;
        colorName = name;
        fallbackColour = juce::Colour(colour.fallback);
        setImage(loadEmbeddedImage(colour.imageName), juce::RectanglePlacement::centred);
        repaint();
        return;
    }
}

void KnobIndicatorImageComponent::paint(juce::Graphics& g)
{
    // Before any colour is chosen, the base draws its empty image.
    if (getImage().isValid() || colorName.isEmpty())
    {
        juce::ImageComponent::paint(g);
        return;
    }

    // Stand-in artwork: a faint ring and the indicator dot at the top (angle 0).
    const auto bounds = getLocalBounds().toFloat();
    const auto size = juce::jmin(bounds.getWidth(), bounds.getHeight());
    // A square ring, centred and inset by 8% of the shorter side; a 100 x 80 component gives an 80
    // px square and a 67.2 px ring.
    const auto ring = bounds.withSizeKeepingCentre(size, size).reduced(size * 0.08f);
    g.setColour(fallbackColour.withAlpha(0.25f));
    g.drawEllipse(ring, juce::jmax(1.0f, size * 0.02f));
    const auto dot = size * 0.09f;
    g.setColour(fallbackColour);
    // The dot is 9% of the size, centred horizontally, with its top 4% of the size below the
    // ring's top.
    g.fillEllipse(ring.getCentreX() - dot * 0.5f, ring.getY() + size * 0.04f, dot, dot);
}

} // namespace brisel
