/*
 * A toggle-button view for advanced mode: a mouse press on it or on any child flips the
 * configuration flag isAdvanced, and its state text reports that flag.
 */
#include "ui/views/AdvancedModeSwitch.h"

#include "plugin/ConfigStateProperties.h"
#include "ui/views/ConfigFlagToggle.h"

namespace brisel
{

AdvancedModeSwitch::AdvancedModeSwitch(juce::ValueTree& tree)
    : PressableView("Advanced mode", juce::AccessibilityRole::toggleButton), configTree(tree)
{
    mouseListener.onMouseDown = [this](const juce::MouseEvent&) { press(); };
    // true: presses on child components reach the listener too.
    addMouseListener(&mouseListener, true);
    configTree.addListener(this);
}

void AdvancedModeSwitch::press()
{
    toggleConfigFlag(configTree, ConfigStateProperties::isAdvanced);
}

juce::String AdvancedModeSwitch::getStateText()
{
    // A missing flag reads as false, that is "off".
    return configTree.getProperty(ConfigStateProperties::isAdvanced, false) ? "on" : "off";
}

AdvancedModeSwitch::~AdvancedModeSwitch()
{
    configTree.removeListener(this);
    removeMouseListener(&mouseListener);
}

} // namespace brisel
