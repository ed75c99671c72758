/*
 * Builds a JUCE accessibility handler for a value widget whose value interface is text only: the
 * caller's function is called each time the value is read, and text written by assistive
 * technology is refused.
 */
#include "ui/views/interaction/ValueAccessibility.h"

namespace brisel
{

namespace
{
/** The value as text, read only: the keys and the mouse change it. */
class ReadOnlyTextValue : public juce::AccessibilityTextValueInterface
{
public:
    explicit ReadOnlyTextValue(std::function<juce::String()> text) : valueText(std::move(text)) {}

    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return valueText(); }
    // Ignored because isReadOnly reports true, so text set by a screen reader never reaches the
    // value.
    void setValueAsString(const juce::String&) override {}

private:
    std::function<juce::String()> valueText;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler>
makeValueAccessibilityHandler(juce::Component& control, juce::AccessibilityRole role,
                              std::function<juce::String()> valueText, juce::AccessibilityActions actions)
{
    return std::make_unique<juce::AccessibilityHandler>(
        control, role, std::move(actions),
        juce::AccessibilityHandler::Interfaces{std::make_unique<ReadOnlyTextValue>(std::move(valueText))});
}

} // namespace brisel
