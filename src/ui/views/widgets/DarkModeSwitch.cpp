/*
 * Gives the dark-mode switch a child hit area over its whole bounds; a mouse-down there calls
 * press(), which negates the "isDark" flag of the configuration tree. getStateText reports that
 * flag as "on" or "off".
 */
#include "ui/views/widgets/DarkModeSwitch.h"

#include "shared/ConfigStateProperties.h"
#include "ui/views/widgets/ConfigFlagToggle.h"

namespace brisel
{

DarkModeSwitch::DarkModeSwitch(juce::ValueTree& tree)
    : PressableView("Dark skin", juce::AccessibilityRole::toggleButton), configTree(tree)
{
    // The switch flips on mouse-down, not on release.
    mouseListener.onMouseDown = [this](const juce::MouseEvent&) { press(); };
    hitArea.setAccessible(false);
    hitArea.setMouseCursor(juce::MouseCursor::ParentCursor);
    // The true argument makes mouse events from the hit area's own children reach the listener
    // too. The destructor removes the listener again.
    hitArea.addMouseListener(&mouseListener, true);
    addAndMakeVisible(hitArea);
}

DarkModeSwitch::~DarkModeSwitch()
{
    hitArea.removeMouseListener(&mouseListener);
}

void DarkModeSwitch::press()
{
    toggleConfigFlag(configTree, ConfigStateProperties::isDark);
}

juce::String DarkModeSwitch::getStateText()
{
    // An absent property reads as false, the same default toggleConfigFlag uses, so both agree
    // before the flag is first written.
    return configTree.getProperty(ConfigStateProperties::isDark, false) ? "on" : "off";
}

void DarkModeSwitch::resized()
{
    hitArea.setBounds(getLocalBounds());
}

} // namespace brisel
