#include "ui/views/AdvancedModeSwitch.h"

#include "plugin/ConfigStateProperties.h"
#include "ui/views/ConfigFlagToggle.h"

namespace brisel
{

AdvancedModeSwitch::AdvancedModeSwitch(juce::ValueTree& tree) : configTree(tree)
{
    mouseListener.onMouseDown = [this](const juce::MouseEvent&)
    { toggleConfigFlag(configTree, ConfigStateProperties::isAdvanced); };
    addMouseListener(&mouseListener, true);
    configTree.addListener(this);
}

AdvancedModeSwitch::~AdvancedModeSwitch()
{
    configTree.removeListener(this);
    removeMouseListener(&mouseListener);
}

} // namespace brisel
