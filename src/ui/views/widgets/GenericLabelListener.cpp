/*
 * Tracks a label's editor. editorShown marks the view as editing and records the text.
 * editorHidden clears the mark and commits a changed, finite number to the view by begin, set and
 * end calls.
 */
#include "ui/views/widgets/GenericLabelListener.h"

#include "ui/views/widgets/LabelViewBase.h"

#include <cmath>

namespace brisel
{

void GenericLabelListener::editorShown(juce::Label*, juce::TextEditor& editor)
{
    view.setEditing(true);
    textWhenShown = editor.getText();
}

void GenericLabelListener::editorHidden(juce::Label*, juce::TextEditor& editor)
{
    view.setEditing(false);
    // takeDiscardRequest is always evaluated first, so a pending discard is consumed even when the
    // text is unchanged.
    if (view.takeDiscardRequest() || editor.getText() == textWhenShown)
        return;
    const auto value = getCurrentValueFromLabel(editor);
    if (!std::isfinite(value))
        return;

    view.beginValueChange();
    view.setTypedValue(value);
    view.endValueChange();
}

float GenericLabelListener::getCurrentValueFromLabel(const juce::TextEditor& editor)
{
    // Reads a leading number: "12abc" gives 12, "abc" gives 0.
    return editor.getText().getFloatValue();
}

} // namespace brisel
