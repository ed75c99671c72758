/*
 * Holds the pan areas' icon painters, each deriving every size, offset and stroke from the width
 * of the square it is given, so the same code yields a tile of any resolution. The atlases and the
 * single images both call these. `blankImage` makes the transparent canvas the artwork draws into.
 * Each painter sets the colours and fonts it needs before drawing, so their order does not matter.
 */
#include "Icons.h"

#include "ArtworkFont.h"
#include "Palette.h"

namespace artwork
{

// Cleared to transparent, with a software image type so the pixels live in main memory.
juce::Image blankImage(int width, int height)
{
    return juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

void paintChannelSource(juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label)
{
    // The ball is inset 8% of the width per side. A translucent halo reaches 4% beyond it.
    const auto ball = area.reduced(area.getWidth() * 0.08f);
    g.setColour(accent::pink.withAlpha(0.3f));
    g.fillEllipse(ball.expanded(area.getWidth() * 0.04f));
    g.setGradientFill(juce::ColourGradient(accent::pink.brighter(0.35f), ball.getX(), ball.getY(),
                                           accent::pink.darker(0.45f), ball.getRight(), ball.getBottom(),
                                           false));
    g.fillEllipse(ball);
    g.setColour(juce::Colour(0xff2a1416));
    // Labels of up to two characters get 46% of the ball's height, longer ones 34%, so they stay
    // inside. On a 100-px tile the ball is 84 px, giving about 38.6 px or 28.6 px.
    const float textHeight = ball.getHeight() * (label.length() <= 2 ? 0.46f : 0.34f);
    g.setFont(robotoFont(textHeight));
    g.drawText(label, ball, juce::Justification::centred, false);
}

void paintPanHandle(juce::Graphics& g, juce::Rectangle<float> area)
{
    // The ring is inset 12%. The cross's arms reach 20% of the width from the centre each way.
    const auto ring = area.reduced(area.getWidth() * 0.12f);
    const float w = area.getWidth();
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    g.fillEllipse(ring);
    g.setColour(juce::Colours::white);
    g.drawEllipse(ring, w * 0.07f);
    const auto c = area.getCentre();
    g.drawLine(c.x - w * 0.2f, c.y, c.x + w * 0.2f, c.y, w * 0.05f);
    g.drawLine(c.x, c.y - w * 0.2f, c.x, c.y + w * 0.2f, w * 0.05f);
}

void paintHeadphone(juce::Graphics& g, juce::Rectangle<float> area)
{
    const float w = area.getWidth();
    // The band is inset 16% all round and trimmed another 16% at the bottom, which leaves room
    // below it for the cups.
    const auto band = area.reduced(w * 0.16f).withTrimmedBottom(w * 0.16f);
    juce::Path arc;
    // The sweep from −halfPi to halfPi runs over the top, since these angles are measured
    // clockwise from 12 o'clock. This gives the upper half of an ellipse whose ends sit 5% above
    // the band's bottom.
    arc.addCentredArc(band.getCentreX(), band.getBottom() - w * 0.05f, band.getWidth() * 0.5f,
                      band.getHeight() * 0.85f, 0.0f, -juce::MathConstants<float>::halfPi,
                      juce::MathConstants<float>::halfPi, true);
    // A dark edge keeps the light band visible on the light skin's walls.
    const juce::Colour outline(0xff2a2d33);
    // The wide dark stroke and the narrower light stroke over it leave (0.11 − 0.07) / 2 = 2% of
    // the width of outline on each side.
    g.setColour(outline);
    g.strokePath(
        arc, juce::PathStrokeType(w * 0.11f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour(juce::Colour(0xffe8eaee));
    g.strokePath(
        arc, juce::PathStrokeType(w * 0.07f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // One cup at each end of the arc, centred on the band's left and right edges and slightly
    // below its bottom.
    for (float side : {-1.0f, 1.0f})
    {
        const auto cup = juce::Rectangle<float>(w * 0.2f, w * 0.34f)
                             .withCentre({band.getCentreX() + side * band.getWidth() * 0.5f,
                                          band.getBottom() + w * 0.04f});
        g.setColour(accent::pink);
        g.fillRoundedRectangle(cup, w * 0.07f);
        g.setColour(outline);
        g.drawRoundedRectangle(cup, w * 0.07f, w * 0.02f);
    }
}

void paintTopViewSpeaker(juce::Graphics& g, juce::Rectangle<float> area, SpeakerHeight height)
{
    const float w = area.getWidth();
    const auto box = area.reduced(w * 0.18f);
    // `upper` and `top` share the final branch, so both get the lightest body.
    const auto body = height == SpeakerHeight::lower    ? juce::Colour(0xff6c7380)
                      : height == SpeakerHeight::middle ? juce::Colour(0xffc9ced6)
                                                        : juce::Colour(0xfff4f6f9);
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    // The shadow is the same box, shifted down and right.
    g.fillRoundedRectangle(box.translated(w * 0.03f, w * 0.04f), w * 0.08f);
    g.setColour(body);
    g.fillRoundedRectangle(box, w * 0.08f);
    g.setColour(juce::Colour(0xff23262b));
    g.drawRoundedRectangle(box, w * 0.08f, w * 0.03f);
    g.fillEllipse(box.reduced(box.getWidth() * 0.26f));

    // The height mark: up, flat or down.
    const auto c = box.getCentre();
    g.setColour(accent::cyan);
    juce::Path mark;
    const float m = box.getWidth() * 0.16f;
    // `upper` and `top` share the upward triangle. `top` is told apart only by the extra cyan ring
    // drawn below.
    if (height == SpeakerHeight::upper || height == SpeakerHeight::top)
        mark.addTriangle(c.x - m, c.y + m * 0.5f, c.x + m, c.y + m * 0.5f, c.x, c.y - m * 0.8f);
    else if (height == SpeakerHeight::lower)
        mark.addTriangle(c.x - m, c.y - m * 0.5f, c.x + m, c.y - m * 0.5f, c.x, c.y + m * 0.8f);
    else
        mark.addEllipse(juce::Rectangle<float>(m, m).withCentre(c));
    g.fillPath(mark);
    if (height == SpeakerHeight::top)
    {
        g.setColour(accent::cyan);
        g.drawEllipse(area.reduced(w * 0.06f), w * 0.04f);
    }
}

void paintAmbisonicField(juce::Graphics& g, juce::Rectangle<float> area)
{
    const float w = area.getWidth();
    const auto c = area.getCentre();
    // Rings are filled from largest to smallest, so each smaller fill lands on the larger ones and
    // the overlapping translucent layers darken toward the centre. Radii are w/8 × ring − 0.02w;
    // for w = 100 that gives 48, 35.5, 23 and 10.5.
    for (int ring = 4; ring >= 1; --ring)
    {
        const float r = w * 0.5f * float(ring) / 4.0f - w * 0.02f;
        g.setColour(accent::cyan.withAlpha(0.10f + 0.06f * float(4 - ring)));
        g.fillEllipse(juce::Rectangle<float>(2.0f * r, 2.0f * r).withCentre(c));
        g.setColour(accent::cyan.withAlpha(0.7f));
        g.drawEllipse(juce::Rectangle<float>(2.0f * r, 2.0f * r).withCentre(c), w * 0.006f);
    }
    // Front lobe and marker: the picture turns with the yaw.
    juce::Path lobe;
    // The lobe is centred 0.2w above the centre and 0.42w tall, so it spans from near the top ring
    // down to just past the centre.
    lobe.addEllipse(juce::Rectangle<float>(w * 0.28f, w * 0.42f).withCentre({c.x, c.y - w * 0.2f}));
    g.setColour(accent::cyan.withAlpha(0.35f));
    g.fillPath(lobe);
    juce::Path marker;
    // The marker's tip sits 2% below the area's top and its base at 10%, pointing up.
    marker.addTriangle(c.x - w * 0.05f, area.getY() + w * 0.1f, c.x + w * 0.05f, area.getY() + w * 0.1f, c.x,
                       area.getY() + w * 0.02f);
    g.setColour(juce::Colours::white);
    g.fillPath(marker);
}

} // namespace artwork
