/*
 * Walks from the hovered component up through its parents and returns the first non-empty tip of a
 * tooltip client not blocked by a modal component; nothing while a mouse button is down.
 */
#include "ui/views/interaction/ControlTooltipWindow.h"

namespace brisel
{

juce::String ControlTooltipWindow::getTipFor(juce::Component& component)
{
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return {};
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (auto* client = dynamic_cast<juce::TooltipClient*>(c);
            client != nullptr && !c->isCurrentlyBlockedByAnotherModalComponent())
            if (const auto tip = client->getTooltip(); tip.isNotEmpty())
                return tip;
    return {};
}

} // namespace brisel
