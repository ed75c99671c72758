/*
 * Paints widget bitmaps in code: each public function creates a new transparent ARGB software
 * image, paints into it and returns it. Most of them go through atTwiceTheSize, which scales the
 * Graphics by two, so the painting code works in nominal pixel units while the image gets double
 * the resolution. The knob indicator and the link symbol are painted directly at their full pixel
 * sizes instead. Both quality bars share drawBarTrack for their background pill.
 */
#include "WidgetImages.h"

#include "Palette.h"

#include <functional>

namespace artwork
{

namespace
{
// The knob indicator is a 256-pixel square, and all of its geometry is taken as fractions of this
// size.
constexpr int knobIndicatorSize = 256;

juce::Image blank(int width, int height)
{
    // The true argument clears the image, so everything left unpainted stays transparent.
    return juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

/** An image of twice the size, painted in the coordinates of the size given. */
juce::Image atTwiceTheSize(int width, int height,
                           const std::function<void(juce::Graphics&, juce::Rectangle<float>)>& paint)
{
    // The painter gets the nominal rectangle. Example: 464 × 64 yields a 928 × 128 image while the
    // painter still sees coordinates from 0 to 464.
    constexpr int factor = 2;
    auto image = blank(width * factor, height * factor);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(float(factor)));
    paint(g, juce::Rectangle<int>(width, height).toFloat());
    return image;
}

void drawBarTrack(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour fill, juce::Colour edge)
{
    // The track is 4 pixels in from each side and 28% of the height, centred. Example: 464 × 64
    // gives 456 × 17.92. A corner radius of half the height makes the ends fully round.
    const auto track = area.withSizeKeepingCentre(area.getWidth() - 8.0f, area.getHeight() * 0.28f);
    g.setColour(fill);
    g.fillRoundedRectangle(track, track.getHeight() * 0.5f);
    g.setColour(edge);
    g.drawRoundedRectangle(track, track.getHeight() * 0.5f, 2.0f);
}
} // namespace

juce::Image drawKnobIndicator(const juce::String& colourName)
{
    auto image = blank(knobIndicatorSize, knobIndicatorSize);
    juce::Graphics g(image);
    const float s = knobIndicatorSize;
    const auto colour = accentByName(colourName);
    // A soft halo under the pointer, then the pointer itself.
    g.setColour(colour.withAlpha(0.25f));
    g.drawLine(s * 0.5f, s * 0.085f, s * 0.5f, s * 0.22f, s * 0.075f);
    g.setColour(colour);
    juce::Path pointer;
    pointer.addRoundedRectangle(s * 0.5f - s * 0.02f, s * 0.09f, s * 0.04f, s * 0.13f, s * 0.02f);
    g.fillPath(pointer);
    return image;
}

// Stops 0 to 6 stand for orders 1 to 7, and the knob sits on stop order − 1. Stops are spaced (432
// − 32) / 6 ≈ 66.7 px apart. Example: order 4 puts the knob at x = 232, and the cyan fill runs
// from x = 26 over 206 px.
juce::Image drawTranscodeBar(int order)
{
    return atTwiceTheSize(
        464, 64,
        [order](juce::Graphics& g, juce::Rectangle<float> area)
        {
            drawBarTrack(g, area, juce::Colour(0xff202226), accent::cyan.withAlpha(0.6f));

            // Seven stops; the filled part reaches the knob.
            const float left = 32.0f, right = area.getWidth() - 32.0f;
            auto stopX = [&](int i) { return left + (right - left) * float(i) / 6.0f; };
            const float cy = area.getCentreY();
            g.setColour(accent::cyan.withAlpha(0.85f));
            g.fillRoundedRectangle(
                juce::Rectangle<float>(left - 6.0f, cy - 4.0f, stopX(order - 1) - left + 6.0f, 8.0f), 4.0f);
            for (int i = 0; i < 7; ++i)
            {
                // The stops with i < order are lit, and this includes the stop under the knob.
                g.setColour(i < order ? accent::cyan : juce::Colour(0xff5a5f68));
                g.fillEllipse(juce::Rectangle<float>(7.0f, 7.0f).withCentre({stopX(i), cy}));
            }
            const auto knob = juce::Rectangle<float>(44.0f, 44.0f).withCentre({stopX(order - 1), cy});
            g.setColour(juce::Colours::black.withAlpha(0.35f));
            // A drop shadow 2 px below the knob, then the knob body, lit from above by a vertical
            // gradient.
            g.fillEllipse(knob.translated(0.0f, 2.0f));
            g.setGradientFill(juce::ColourGradient(juce::Colour(0xfff4f6f8), knob.getX(), knob.getY(),
                                                   juce::Colour(0xffb9bec6), knob.getX(), knob.getBottom(),
                                                   false));
            g.fillEllipse(knob);
            g.setColour(accent::cyan);
            // The 3 px ring is inset by 1.5 px, so its outer edge meets the knob's bounds exactly.
            g.drawEllipse(knob.reduced(1.5f), 3.0f);
        });
}

juce::Image drawTranscodeDisabled()
{
    // The disabled bar has its own size, 446 × 63, not the 464 × 64 of the active bar.
    return atTwiceTheSize(446, 63,
                          [](juce::Graphics& g, juce::Rectangle<float> area)
                          { drawBarTrack(g, area, juce::Colour(0xff2a2c30), juce::Colour(0xff6a6f78)); });
}

juce::Image drawSliderHandle()
{
    return atTwiceTheSize(
        33, 49,
        [](juce::Graphics& g, juce::Rectangle<float> area)
        {
            // The 1.5 px inset keeps the 1.5 px outline inside the image.
            const auto cap = area.reduced(1.5f, 1.5f);
            g.setGradientFill(juce::ColourGradient(juce::Colour(0xfff2f3f5), 0.0f, cap.getY(),
                                                   juce::Colour(0xffa9afb8), 0.0f, cap.getBottom(), false));
            g.fillRoundedRectangle(cap, 4.0f);
            g.setColour(juce::Colour(0xff1b1c1f));
            g.drawRoundedRectangle(cap, 4.0f, 1.5f);
            for (float dy : {-8.0f, 8.0f})
            {
                g.setColour(juce::Colour(0xff6a6f78));
                g.drawLine(cap.getX() + 6.0f, cap.getCentreY() + dy, cap.getRight() - 6.0f,
                           cap.getCentreY() + dy, 1.0f);
            }
            g.setColour(accent::pink);
            g.drawLine(cap.getX() + 3.0f, cap.getCentreY(), cap.getRight() - 3.0f, cap.getCentreY(), 3.0f);
        });
}

juce::Image drawLinkSymbol(bool on)
{
    auto image = blank(125, 125);
    juce::Graphics g(image);
    const auto colour = on ? juce::Colour(0xfff2f4f7) : juce::Colour(0xff7a8089);
    // Two rounded links crossing at 45 degrees.
    juce::Path links;
    // Each pill is 58 wide and fully rounded (radius 17 for a height of 34). They span x −46 to 12
    // and −12 to 46, so they overlap across the middle and their union is centred on the origin
    // before rotation.
    links.addRoundedRectangle(-46.0f, -17.0f, 58.0f, 34.0f, 17.0f);
    links.addRoundedRectangle(-12.0f, -17.0f, 58.0f, 34.0f, 17.0f);
    // The pills are rotated by −π/4 about the origin and then moved to the centre of the 125-pixel
    // square.
    const auto toCentre =
        juce::AffineTransform::rotation(-juce::MathConstants<float>::pi / 4.0f).translated(62.5f, 62.5f);
    if (on)
    {
        // Only the on state gets a wide, faint 22 px stroke under the 9 px one, which makes a
        // glow.
        g.setColour(colour.withAlpha(0.18f));
        g.strokePath(links, juce::PathStrokeType(22.0f), toCentre);
    }
    g.setColour(colour);
    g.strokePath(links, juce::PathStrokeType(9.0f), toCentre);
    return image;
}

juce::Image drawAttenuationHandle(juce::Colour colour)
{
    return atTwiceTheSize(16, 16,
                          [colour](juce::Graphics& g, juce::Rectangle<float>)
                          {
                              g.setColour(colour);
                              // A 13 px circle inset by 1.5 px, so the 1.5 px white outline stays
                              // inside the 16-unit square.
                              g.fillEllipse(1.5f, 1.5f, 13.0f, 13.0f);
                              g.setColour(juce::Colours::white);
                              g.drawEllipse(1.5f, 1.5f, 13.0f, 13.0f, 1.5f);
                          });
}

} // namespace artwork
