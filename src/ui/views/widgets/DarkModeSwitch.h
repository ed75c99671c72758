#pragma once
// The transparent hit area over the dark-mode switch drawn in the skin: a press (a click, or a press
// key while it has keyboard focus) flips the configuration flag "isDark", which changes the skin.
// Created by the editor's view factory; message thread only.

#include "ui/views/interaction/CustomizableMouseListener.h"
#include "ui/views/interaction/PressableView.h"

namespace brisel
{

class DarkModeSwitch : public PressableView
{
public:
    /** configTree is the processor's configuration tree; it must outlive the view. */
    explicit DarkModeSwitch(juce::ValueTree& configTree);
    ~DarkModeSwitch() override;

    void resized() override;
    void press() override;
    juce::String getStateText() override;

private:
    CustomizableMouseListener mouseListener;
    juce::Component hitArea;
    juce::ValueTree& configTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DarkModeSwitch)
};

} // namespace brisel
