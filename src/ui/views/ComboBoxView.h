#pragma once

// A drop-down box the script configures through props: "value", "options", "onChange", the box
// colours ("background-color", "color", "arrow-color", "button-color", "focused-outline-color",
// "outline-color"), the menu colours ("popup-color", "highlight-color" for the highlighted item's
// background, "highlight-background-color" for its text) and "no-arrow" (its presence alone removes
// the arrow). Props are applied at every paint. Message thread only.

#include "ui/kit/View.h"
#include "ui/views/LookAndFeelNoArrow.h"

namespace brisel
{

class ComboBoxView : public blueprint::View
{
public:
    ComboBoxView();
    ~ComboBoxView() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::ComboBox& getComboBox() noexcept { return box; }

protected:
    enum class Prop
    {
        none,
        value,
        backgroundColor,
        color,
        options,
        onChange,
        arrowColor,
        buttonColor,
        focusedOutlineColor,
        outlineColor,
        popupColor,
        highlightColor,
        highlightBackgroundColor,
        noArrow
    };

    void activateProp(const juce::Identifier& name, const juce::var& value);
    static Prop getPropFromIdentifier(const juce::Identifier& name);
    /** Replaces the items by these labels (item IDs 1, 2, ...) and selects one; the box listeners
        hear of it once, asynchronously. */
    void showItems(const juce::StringArray& labels, int selectedItemId);
    /** Adds each {value, label} as an item, or renames the item that has that ID already. */
    void addOptions(const juce::Array<juce::var>& options);

private:
    void setMenuColour(int colourId, const juce::var& value);

    juce::LookAndFeel_V4 lookAndFeel;
    LookAndFeelNoArrow lookAndFeelNoArrow;
    juce::ComboBox box; // after the looks it may use: destroyed before them

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ComboBoxView)
};

} // namespace brisel
