/*
 * Draws the base view first, then a faint frame inset half a pixel, then the stored type name
 * centred in up to two lines.
 */
#include "PlaceholderView.h"

namespace brisel
{

PlaceholderView::PlaceholderView(juce::String name) : typeName(std::move(name)) {}

void PlaceholderView::paint(juce::Graphics& g)
{
    View::paint(g);
    const auto bounds = getLocalBounds().toFloat().reduced(0.5f);
    g.setColour(juce::Colours::white.withAlpha(0.35f));
    g.drawRect(bounds, 1.0f);
    g.setColour(juce::Colours::white.withAlpha(0.8f));
    // The font is 40% of the inset height, held between 8 and 14.
    g.setFont(juce::jlimit(8.0f, 14.0f, bounds.getHeight() * 0.4f));
    g.drawFittedText(typeName, getLocalBounds().reduced(2), juce::Justification::centred, 2, 0.5f);
}

} // namespace brisel
