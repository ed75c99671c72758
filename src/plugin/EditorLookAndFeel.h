#pragma once
// The editor's look and feel (its colour scheme and the embedded Roboto as the default typeface), one
// per process and the process-wide default while any editor is open. Each editor holds a
// SharedEditorLookAndFeel: the first installs it, the last one closed removes it, so closing one of two
// editors leaves the other its colours and typeface. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace brisel
{

class EditorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Installs itself as the process-wide default. */
    EditorLookAndFeel();
    /** Removes itself as the default, if it still is. */
    ~EditorLookAndFeel() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditorLookAndFeel)
};

using SharedEditorLookAndFeel = juce::SharedResourcePointer<EditorLookAndFeel>;

} // namespace brisel
