#pragma once

// A knob that only shows a value: an indicator turned between the "start" and "end" angles (degrees,
// props) by the normalised value of "paramId", in the colour "knobColor" while the parameter applies
// to the current layouts and gray otherwise. It has no mouse handling; the script lays a label over
// it. Props take effect at the next paint; the value is polled at 30 Hz. Message thread only.

#include "shared/IProcessorStateController.h"
#include "ui/kit/View.h"
#include "ui/views/widgets/KnobIndicatorImageComponent.h"

namespace brisel
{

class KnobView : public blueprint::View, private juce::Timer
{
public:
    explicit KnobView(IProcessorStateController& controller);
    ~KnobView() override = default;

    void paint(juce::Graphics& g) override;
    void resized() override;

    /** 0..1; 0 while no parameter is set. */
    virtual float getNormalizedValueFromState();
    void timerCallback() override;
    virtual bool checkKnobAvailability();

    const KnobIndicatorImageComponent& getIndicator() const noexcept { return indicator; }

protected:
    IProcessorStateController& controller;

private:
    void applyProps();

    KnobIndicatorImageComponent indicator;
    float startAngle = 0.0f; // degrees at value 0
    float endAngle = 0.0f;   // degrees at value 1
    const juce::String unavailableColorName = "gray";
    juce::String knobColor = "gray";
    juce::String paramId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KnobView)
};

} // namespace brisel
