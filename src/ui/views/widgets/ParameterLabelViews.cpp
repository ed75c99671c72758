/*
 * Connects the label base's edit hooks to the one parameter named by getParamId(): reads,
 * gestures, ranged writes and a reset to the default. The radian and scale variants override only
 * the writes, plus the gesture pair for scales. Reading, range, text and title stay those of the
 * generic label.
 */
#include "ui/views/widgets/ParameterLabelViews.h"

#include "shared/SceneGeometry.h"

#include <cmath>

namespace brisel
{

namespace
{
// The scales share the range 0..3; the controller takes them normalised.
constexpr float scaleRange = 3.0f;
} // namespace

//==============================================================================
GenericLabelView::GenericLabelView(IProcessorStateController& c)
    : GenericLabelView(c, {0.025f, 0.0025f}, {1.2f, 0.12f})
{
}

// Subclasses pass their own drag and wheel pairs to LabelViewBase; the public constructor passes
// 0.025/0.0025 and 1.2/0.12, each second entry a tenth of the first.
GenericLabelView::GenericLabelView(IProcessorStateController& c, std::array<float, 2> drag,
                                   std::array<float, 2> wheel)
    : LabelViewBase(c, drag, wheel)
{
}

bool GenericLabelView::checkLabelAvailability()
{
    return controller.isParameterAvailable(getParamId());
}

juce::String GenericLabelView::getParameterValueInText()
{
    return controller.getTextParameterValue(getParamId());
}

float GenericLabelView::getValue()
{
    return controller.getRangedParameterValue(getParamId());
}

void GenericLabelView::beginValueChange()
{
    controller.beginChangeGesture(getParamId());
}

void GenericLabelView::endValueChange()
{
    controller.endChangeGesture(getParamId());
}

void GenericLabelView::setDraggedValue(float value)
{
    controller.setParameterWithRangedValue(getParamId(), value);
}

void GenericLabelView::setTypedValue(float value)
{
    controller.setParameterWithRangedValue(getParamId(), value);
}

void GenericLabelView::resetValue()
{
    // The default comes back normalised, so it bypasses the ranged setter.
    controller.setValueNotifyingHost(getParamId(), controller.getDefaultParameterValue(getParamId()));
}

juce::Range<float> GenericLabelView::getValueRange()
{
    return controller.getParameterRange(getParamId());
}

const controls::ValueDescription& GenericLabelView::describeValue()
{
    return controls::describeParameter(getParamId());
}

juce::String GenericLabelView::getControlTitle()
{
    return controller.getParameterName(getParamId());
}

//==============================================================================
RadianLabelView::RadianLabelView(IProcessorStateController& c)
    : GenericLabelView(c, {0.06f, 0.002f}, {1.0f, 0.01f})
{
}

void RadianLabelView::setDraggedValue(float radians)
{
    // A drag to 3.3 rad is written as about 3.3 - 2pi, roughly -2.98, so the angle carries on from
    // the other end.
    GenericLabelView::setDraggedValue(scene::wrapAngle(radians));
}

void RadianLabelView::setTypedValue(float degrees)
{
    // Typed 90 is written as about 1.571.
    GenericLabelView::setTypedValue(juce::degreesToRadians(degrees));
}

//==============================================================================
ScaleLabelView::ScaleLabelView(IProcessorStateController& c)
    : GenericLabelView(c, {0.033f, 0.0033f}, {1.7f, 0.17f})
{
}

void ScaleLabelView::beginValueChange()
{
    // A single scales gesture replaces the one on the label's own id, since the linked scales may
    // move too.
    controller.beginScalesChange();
}

void ScaleLabelView::endValueChange()
{
    controller.endScalesChange();
}

void ScaleLabelView::setDraggedValue(float value)
{
    // Scales are 0..3 here but normalised for setScales: 1.5 is sent as 0.5.
    controller.setScales(getParamId(), value / scaleRange);
}

void ScaleLabelView::setTypedValue(float value)
{
    controller.setScales(getParamId(), value / scaleRange);
}

} // namespace brisel
