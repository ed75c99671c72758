/*
 * Implements the advanced-mode hit area: a mouse-down on it or any child calls press, which flips
 * the configuration flag. The tree listener's callbacks are empty.
 */
#include "ui/views/widgets/AdvancedModeSwitch.h"

#include "shared/ConfigStateProperties.h"
#include "ui/views/widgets/ConfigFlagToggle.h"

namespace brisel
{

AdvancedModeSwitch::AdvancedModeSwitch(juce::ValueTree& tree)
    : PressableView("Advanced mode", juce::AccessibilityRole::toggleButton), configTree(tree)
{
    mouseListener.onMouseDown = [this](const juce::MouseEvent&) { press(); };
    addMouseListener(&mouseListener, true);
    configTree.addListener(this);
}

void AdvancedModeSwitch::press()
{
    toggleConfigFlag(configTree, ConfigStateProperties::isAdvanced);
}

juce::String AdvancedModeSwitch::getStateText()
{
    // A missing property reads as off.
    return configTree.getProperty(ConfigStateProperties::isAdvanced, false) ? "on" : "off";
}

AdvancedModeSwitch::~AdvancedModeSwitch()
{
    configTree.removeListener(this);
    removeMouseListener(&mouseListener);
}

} // namespace brisel
