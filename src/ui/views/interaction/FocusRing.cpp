/*
 * Decides from keyboard focus and the nearest navigation provider whether a control shows its
 * ring, and draws the ring as two strokes on one rounded path.
 */
#include "ui/views/interaction/FocusRing.h"

namespace brisel::focusring
{

namespace
{
constexpr float edgeWidth = 3.0f;
constexpr float lineWidth = 1.5f;
const juce::Colour edgeColour(0xe0101215);
const juce::Colour lineColour(0xfff4f6f8);
} // namespace

bool shouldDraw(const juce::Component& control)
{
    if (!control.hasKeyboardFocus(false))
        return false;
    const auto* provider = control.findParentComponentOfClass<IKeyboardNavigationProvider>();
    // With no provider above the control, the ring shows whenever the control has focus.
    return provider == nullptr || provider->isNavigatingByKeyboard();
}

void draw(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    // Insetting by half the 3-pixel edge keeps the stroke inside the area; the 1.5-pixel light
    // line over it leaves 0.75 pixels of dark on each side.
    const auto ring = area.reduced(edgeWidth * 0.5f);
    g.setColour(edgeColour);
    g.drawRoundedRectangle(ring, cornerSize, edgeWidth);
    g.setColour(lineColour);
    g.drawRoundedRectangle(ring, cornerSize, lineWidth);
}

void drawIfFocused(juce::Graphics& g, const juce::Component& control, float cornerSize)
{
    if (shouldDraw(control))
        draw(g, control.getLocalBounds().toFloat(), cornerSize);
}

} // namespace brisel::focusring
