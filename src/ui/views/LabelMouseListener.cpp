/*
 * Sends each GenericMouseListener hook to the label view: the parameter id is ignored, and values
 * are read and written through the label.
 */
#include "ui/views/LabelMouseListener.h"

#include "ui/views/LabelViewBase.h"

namespace brisel
{

LabelMouseListener::LabelMouseListener(LabelViewBase& v, IProcessorStateController& c,
                                       std::array<float, 2> drag, std::array<float, 2> wheel)
    : GenericMouseListener(c, {}, drag, wheel), view(v)
{
}

void LabelMouseListener::resetParamterValue()
{
    view.resetValue();
}

bool LabelMouseListener::shouldInterruptMouseInteraction()
{
    // Besides blocking drags and the wheel, this also stops a click from reopening the editor
    // while it is already open.
    return view.isEditingText() || !view.checkLabelAvailability();
}

void LabelMouseListener::onClickWithoutDrag()
{
    view.showTextEditor();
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
    // Both drag and wheel values arrive here, so the label cannot tell them apart.
    view.setDraggedValue(value);
}

float LabelMouseListener::getParameterValue(const juce::String&)
{
    return view.getValue();
}

} // namespace brisel
