#pragma once

// The look of a drop-down box without its arrow: a rounded box in the box's background colour with a
// thin outline and, while it has keyboard focus, the editor's focus ring; the text over the whole
// width where the arrow would be. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace brisel
{

class LookAndFeelNoArrow : public juce::LookAndFeel_V4
{
public:
    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;
};

} // namespace brisel
