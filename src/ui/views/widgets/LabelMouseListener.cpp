/*
 * Adapts GenericMouseListener to a value label: the base is built with an empty id, and each value
 * hook ignores the id it gets and calls the label view instead. The listener also tracks whether
 * the open text editor came from the click before, so a double-click can close that editor and
 * reset rather than select a word.
 */
#include "ui/views/widgets/LabelMouseListener.h"

#include "ui/views/widgets/LabelViewBase.h"

namespace brisel
{

LabelMouseListener::LabelMouseListener(LabelViewBase& v, IProcessorStateController& c,
                                       std::array<float, 2> drag, std::array<float, 2> wheel)
    : GenericMouseListener(c, {}, drag, wheel), view(v)
{
}

void LabelMouseListener::mouseDown(const juce::MouseEvent& e)
{
    // A press that starts a new run of clicks is not the second half of a double-click.
    if (e.getNumberOfClicks() < 2)
        editorOpenedByLastClick = false;
    GenericMouseListener::mouseDown(e);
}

void LabelMouseListener::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (e.mods.isCommandDown())
        return;
    if (view.isEditingText())
    {
        // A double-click inside an editor opened earlier selects a word there.
        if (!std::exchange(editorOpenedByLastClick, false))
            return;
        view.cancelTextEditor();
    }
    // Reached only with no editor open, or once the editor opened by this double-click's first
    // click has been cancelled.
    if (!view.checkLabelAvailability())
        return;
    resetInOneGesture();
}

void LabelMouseListener::resetParamterValue()
{
    view.resetValue();
}

bool LabelMouseListener::shouldInterruptMouseInteraction()
{
    return view.isEditingText() || !view.checkLabelAvailability();
}

void LabelMouseListener::onClickWithoutDrag()
{
    view.showTextEditor();
    // showEditor may leave the editor closed, so the flag records whether it really opened.
    editorOpenedByLastClick = view.isEditingText();
}

void LabelMouseListener::beginParameterChange(const juce::String&)
{
    view.beginValueChange();
}

void LabelMouseListener::endParameterChange(const juce::String&)
{
    view.endValueChange();
}

void LabelMouseListener::setParameterWithRangedValue(const juce::String&, float value)
{
    view.setDraggedValue(value);
}

float LabelMouseListener::getParameterValue(const juce::String&)
{
    return view.getValue();
}

juce::Range<float> LabelMouseListener::getValueRange(const juce::String&)
{
    return view.getValueRange();
}

float LabelMouseListener::getKeyStep(const juce::String&)
{
    return view.describeValue().keyStep;
}

} // namespace brisel
