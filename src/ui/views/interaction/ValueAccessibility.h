#pragma once
// What a screen reader learns of a value widget: its role, its title (the component's title) and its
// value as text with its unit ("Azimuth", "90 degrees"), read when asked; a switch or button also
// offers its press. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brisel
{

/** A handler for `control` whose value text comes from `valueText` at each reading. */
std::unique_ptr<juce::AccessibilityHandler>
makeValueAccessibilityHandler(juce::Component& control, juce::AccessibilityRole role,
                              std::function<juce::String()> valueText,
                              juce::AccessibilityActions actions = {});

} // namespace brisel
