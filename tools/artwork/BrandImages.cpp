/*
 * Draws the product's standalone brand images, each into its own transparent image of fixed pixel
 * size: two wordmark logos, the help icon, the about background and the modal frame. Two local
 * helpers carry the shared drawing. `drawWordmark` sets two words on one line, the first in pink
 * and the second in gray. `paintDarkPanel` fills a rounded panel with a top-to-bottom gradient and
 * an edge. Each public function creates its own image and `Graphics`, so they depend on no call
 * order.
 */
#include "BrandImages.h"

#include "ArtworkFont.h"
#include "Icons.h"
#include "Palette.h"

namespace artwork
{

namespace
{
// The font is 92% of the area's height with extra kerning; for a 54-px logo reduced by 2 px per
// side, that is 50 × 0.92 = 46 px. The second word starts after the measured width of the first
// word plus a space, in the same font, so the gap follows the kerning.
void drawWordmark(juce::Graphics& g, juce::Rectangle<float> area, const juce::String& first,
                  const juce::String& second)
{
    const auto font = robotoFont(area.getHeight() * 0.92f).withExtraKerningFactor(0.12f);
    g.setFont(font);
    const float firstWidth = font.getStringWidthFloat(first + " ");
    g.setColour(accent::pink);
    g.drawText(first, area, juce::Justification::centredLeft, false);
    g.setColour(accent::gray);
    g.drawText(second, area.withTrimmedLeft(firstWidth), juce::Justification::centredLeft, false);
}

// The border is drawn 1.5 px inside the area, so the 3-px stroke ends at the panel's edge instead
// of spilling half outside it.
void paintDarkPanel(juce::Graphics& g, juce::Rectangle<float> area, float radius)
{
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xf0262a30), area.getX(), area.getY(),
                                           juce::Colour(0xf0141518), area.getX(), area.getBottom(), false));
    g.fillRoundedRectangle(area, radius);
    g.setColour(juce::Colour(0xff4a4f58));
    g.drawRoundedRectangle(area.reduced(1.5f), radius, 3.0f);
}
} // namespace

juce::Image drawProductLogoPocket()
{
    auto image = blankImage(442, 54);
    juce::Graphics g(image);
    // Reducing by 2 px per side leaves a 438 × 50 area for the text.
    drawWordmark(g, image.getBounds().toFloat().reduced(2.0f), "VANTOR", "POCKET");
    return image;
}

juce::Image drawProductLogo()
{
    auto image = blankImage(442, 54);
    juce::Graphics g(image);
    drawWordmark(g, image.getBounds().toFloat().reduced(2.0f), "BRISEL", "VANTOR");
    return image;
}

juce::Image drawHelpIcon()
{
    auto image = blankImage(40, 40);
    juce::Graphics g(image);
    const auto disc = image.getBounds().toFloat().reduced(3.0f);
    g.setColour(juce::Colour(0xff2a2d33));
    g.fillEllipse(disc);
    g.setColour(accent::pink);
    g.drawEllipse(disc, 2.5f);
    g.setFont(robotoFont(24.0f));
    g.drawText("?", disc.translated(0.0f, 0.5f), juce::Justification::centred, false);
    return image;
}

juce::Image drawAboutBackground()
{
    auto image = blankImage(980, 978);
    juce::Graphics g(image);
    const auto area = image.getBounds().toFloat().reduced(4.0f);
    paintDarkPanel(g, area, 28.0f);
    // Faint rings around the listener, the product's motif, low in the panel behind the text.
    const auto c = juce::Point<float>(area.getCentreX(), area.getBottom() - 190.0f);
    // Six rings with diameters from 110 to 660 px fade outward, with alpha from 0.14 for the
    // innermost down to 0.04. The centre sits 190 px above the panel's bottom, so the larger rings
    // run past the image and are cut off at its edge.
    for (int ring = 1; ring <= 6; ++ring)
    {
        g.setColour(accent::pink.withAlpha(0.16f - 0.02f * float(ring)));
        g.drawEllipse(juce::Rectangle<float>(110.0f * float(ring), 110.0f * float(ring)).withCentre(c), 3.0f);
    }
    g.setColour(accent::pink.withAlpha(0.8f));
    g.fillEllipse(juce::Rectangle<float>(22.0f, 22.0f).withCentre(c));
    return image;
}

juce::Image drawModal()
{
    auto image = blankImage(1232, 860);
    juce::Graphics g(image);
    const auto area = image.getBounds().toFloat().reduced(40.0f);
    paintDarkPanel(g, area, 36.0f);
    g.setColour(accent::pink);
    // A pink bar 8 px tall, 2 px below the panel's top, inset 36 px on each side to clear the
    // corner radius. With the 1232-px image less 40 px per side, that makes it 1152 − 72 = 1080 px
    // wide.
    g.fillRoundedRectangle(area.withHeight(8.0f).reduced(36.0f, 0.0f).translated(0.0f, 2.0f), 4.0f);
    return image;
}

} // namespace artwork
