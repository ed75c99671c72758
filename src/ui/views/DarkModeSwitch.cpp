/*
 * Flips the isDark configuration flag on a mouse press on a transparent child component that
 * always covers the whole view.
 */
#include "ui/views/DarkModeSwitch.h"

#include "plugin/ConfigStateProperties.h"
#include "ui/views/ConfigFlagToggle.h"

namespace brisel
{

DarkModeSwitch::DarkModeSwitch(juce::ValueTree& tree) : configTree(tree)
{
    mouseListener.onMouseDown = [this](const juce::MouseEvent&)
    { toggleConfigFlag(configTree, ConfigStateProperties::isDark); };
    // true: presses on the hit area's own children count as well.
    hitArea.addMouseListener(&mouseListener, true);
    addAndMakeVisible(hitArea);
}

DarkModeSwitch::~DarkModeSwitch()
{
    hitArea.removeMouseListener(&mouseListener);
}

void DarkModeSwitch::resized()
{
    // Keeps the hit area the same size as the view, so the whole view stays clickable.
    hitArea.setBounds(getLocalBounds());
}

} // namespace brisel
