#pragma once
// The transparent hit area over the dark-mode switch drawn in the skin: a press flips the configuration
// flag "isDark", which changes the skin. Created by the editor's view factory; message thread only.

#include "ui/kit/View.h"
#include "ui/views/CustomizableMouseListener.h"

namespace brisel
{

class DarkModeSwitch : public blueprint::View
{
public:
    /** configTree is the processor's configuration tree; it must outlive the view. */
    explicit DarkModeSwitch(juce::ValueTree& configTree);
    ~DarkModeSwitch() override;

    void resized() override;

private:
    CustomizableMouseListener mouseListener;
    juce::Component hitArea;
    juce::ValueTree& configTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DarkModeSwitch)
};

} // namespace brisel
