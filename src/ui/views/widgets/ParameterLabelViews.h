#pragma once

// The labels of one parameter named by the "paramId" prop: the generic label edits it in its own
// range; the radian label shows degrees, takes typed degrees and wraps dragged angles into -pi..pi;
// the scale label moves Width, Height and Depth as their link switches say. Each starts refreshing
// (every 30 ms) once "paramId" is set. Message thread only.

#include "ui/views/widgets/LabelViewBase.h"

namespace brisel
{

class GenericLabelView : public LabelViewBase
{
public:
    explicit GenericLabelView(IProcessorStateController& controller);

    bool checkLabelAvailability() override;
    juce::String getParameterValueInText() override;

    float getValue() override;
    void beginValueChange() override;
    void endValueChange() override;
    void setDraggedValue(float value) override;
    void setTypedValue(float value) override;
    void resetValue() override;
    juce::Range<float> getValueRange() override;
    const controls::ValueDescription& describeValue() override;
    juce::String getControlTitle() override;

protected:
    GenericLabelView(IProcessorStateController& controller, std::array<float, 2> dragSensitivity,
                     std::array<float, 2> wheelSensitivity);
};

class RadianLabelView : public GenericLabelView
{
public:
    explicit RadianLabelView(IProcessorStateController& controller);

    /** Radians, wrapped into -pi..pi: dragging past 180 degrees continues at -180. */
    void setDraggedValue(float radians) override;
    /** Degrees, not wrapped: the parameter's range limits them. */
    void setTypedValue(float degrees) override;
};

class ScaleLabelView : public GenericLabelView
{
public:
    explicit ScaleLabelView(IProcessorStateController& controller);

    void beginValueChange() override;
    void endValueChange() override;
    /** A scale of 0..3. */
    void setDraggedValue(float value) override;
    void setTypedValue(float value) override;
};

} // namespace brisel
