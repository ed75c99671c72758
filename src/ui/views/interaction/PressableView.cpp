/*
 * Gives a pressable view keyboard focus, a pointing cursor, a focus ring, a tooltip and an
 * accessibility handler, all leading to the subclass's press and state text.
 */
#include "ui/views/interaction/PressableView.h"

#include "ui/views/interaction/ControlDescription.h"
#include "ui/views/interaction/FocusRing.h"
#include "ui/views/interaction/ValueAccessibility.h"
#include "ui/views/interaction/ValueKeys.h"

namespace brisel
{

PressableView::PressableView(const juce::String& title, juce::AccessibilityRole accessibilityRole)
    : role(accessibilityRole)
{
    setTitle(title);
    // Without this the view could not take keyboard focus, so the press keys and the focus ring
    // would never apply.
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

bool PressableView::keyPressed(const juce::KeyPress& key)
{
    if (!valuekeys::isPressKey(key))
        return false;
    press();
    return true;
}

void PressableView::paintOverChildren(juce::Graphics& g)
{
    // Drawn over the children so an image filling the view cannot cover the ring.
    focusring::drawIfFocused(g, *this);
}

juce::String PressableView::getTooltip()
{
    auto text = controls::tooltip(getTitle(), getStateText(), false);
    if (getDescription().isNotEmpty())
        text << "\n" << getDescription();
    return text;
}

std::unique_ptr<juce::AccessibilityHandler> PressableView::createAccessibilityHandler()
{
    auto actions =
        juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press, [this] { press(); });
    // A switch also answers the toggle action; both actions call press.
    if (role == juce::AccessibilityRole::toggleButton)
        actions.addAction(juce::AccessibilityActionType::toggle, [this] { press(); });
    return makeValueAccessibilityHandler(
        *this, role, [this] { return getStateText(); }, std::move(actions));
}

} // namespace brisel
