#include "ui/views/interaction/LookAndFeelNoArrow.h"

#include "ui/views/interaction/FocusRing.h"

namespace brisel
{

void LookAndFeelNoArrow::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    const auto cornerSize = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;
    const juce::Rectangle<int> bounds(0, 0, width, height);

    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle(bounds.toFloat(), cornerSize);
    g.setColour(box.findColour(juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle(bounds.toFloat().reduced(0.5f, 0.5f), cornerSize, 1.0f);
    // The focused outline colour alone would vanish against one of the skins.
    focusring::drawIfFocused(g, box, cornerSize);
}

void LookAndFeelNoArrow::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // No room is kept for an arrow, so labels such as "Binaural(HPL)" fit narrow boxes.
    label.setBounds(1, 1, box.getWidth() - 2, box.getHeight() - 2);
    label.setFont(getComboBoxFont(box));
}

} // namespace brisel
