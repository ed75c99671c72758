#pragma once

// A drop-down box the script configures through props: "value", "options", "onChange", the box
// colours ("background-color", "color", "arrow-color", "button-color", "focused-outline-color",
// "outline-color"), the menu colours ("popup-color", "highlight-color" for the highlighted item's
// background, "highlight-background-color" for its text) and "no-arrow" (its presence alone removes
// the arrow). Props are applied at every paint. Its tooltip and what screen readers hear name the box
// (the box's title) and its choice. Message thread only.

#include "ui/kit/View.h"
#include "ui/views/interaction/LookAndFeelNoArrow.h"

namespace brisel
{

class ComboBoxView : public blueprint::View, public juce::TooltipClient
{
public:
    ComboBoxView();
    ~ComboBoxView() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    juce::String getTooltip() override;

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
    /** A box that gives screen readers its title as its name and its choice as its value (JUCE's own
        box says its choice as its name). */
    class NamedComboBox : public juce::ComboBox
    {
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    };

    NamedComboBox box; // after the looks it may use: destroyed before them

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ComboBoxView)
};

} // namespace brisel
