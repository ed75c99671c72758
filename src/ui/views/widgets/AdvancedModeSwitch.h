#pragma once
// The transparent hit area over the advanced-mode switch drawn in the skin: a press (a click, or a
// press key while it has keyboard focus) flips the configuration flag "isAdvanced" (the editor then
// resizes and the script changes its layout). Created by the editor's view factory; message thread
// only.

#include "ui/views/interaction/CustomizableMouseListener.h"
#include "ui/views/interaction/PressableView.h"

namespace brisel
{

class AdvancedModeSwitch : public PressableView, private juce::ValueTree::Listener
{
public:
    /** configTree is the processor's configuration tree; it must outlive the view. */
    explicit AdvancedModeSwitch(juce::ValueTree& configTree);
    ~AdvancedModeSwitch() override;

    void press() override;
    juce::String getStateText() override;

private:
    // The skin shows the state; the switch keeps nothing of its own to update.
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override {}
    void valueTreeRedirected(juce::ValueTree&) override {}

    CustomizableMouseListener mouseListener;
    juce::ValueTree& configTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AdvancedModeSwitch)
};

} // namespace brisel
