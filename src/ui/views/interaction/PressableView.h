#pragma once
// Base of the views a press acts on (the link and mode switches, the help button): a click, or Return,
// Enter or the space bar while it has keyboard focus, presses it; it shows the focus ring and tells
// tooltips and screen readers its name and state. Message thread only.

#include "ui/kit/View.h"

namespace brisel
{

class PressableView : public blueprint::View, public juce::TooltipClient
{
public:
    /** What a click or a press key does. */
    virtual void press() = 0;
    /** The state as people read it ("on", "off"); empty for a plain button. */
    virtual juce::String getStateText() { return {}; }

    bool keyPressed(const juce::KeyPress& key) override;
    void paintOverChildren(juce::Graphics& g) override;
    /** Title and state, then the description (what a press does) when there is one. */
    juce::String getTooltip() override;

protected:
    /** role: juce::AccessibilityRole::toggleButton for a switch, button for a button. */
    PressableView(const juce::String& title, juce::AccessibilityRole role);

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const juce::AccessibilityRole role;
};

} // namespace brisel
