#pragma once

// The text-editor side of a value label: while the editor is open the label stops refreshing its
// text; when it closes (Return, Escape or focus loss) a changed text is committed as a number in one
// gesture, so opening and closing the editor never rounds the value to its shown digits. Text that
// does not start with a number reads as 0; a number that is not finite ("nan", "inf", "1e999") and an
// editor cancelled by a double-click change nothing. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace brisel
{

class LabelViewBase;

class GenericLabelListener : public juce::Label::Listener
{
public:
    explicit GenericLabelListener(LabelViewBase& owner) : view(owner) {}

    void labelTextChanged(juce::Label*) override {}
    void editorShown(juce::Label*, juce::TextEditor&) override;
    void editorHidden(juce::Label*, juce::TextEditor& editor) override;

    /** The typed text as a number (the editor's text: the label itself updates only after this). */
    static float getCurrentValueFromLabel(const juce::TextEditor& editor);

private:
    LabelViewBase& view;
    juce::String textWhenShown;
};

} // namespace brisel
