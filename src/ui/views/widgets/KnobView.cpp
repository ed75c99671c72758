/*
 * Turns an indicator to show a parameter's value. The constructor starts a 30 Hz timer. Each tick
 * picks the indicator's colour from the parameter's availability and rotates the indicator about
 * its centre by the value mapped onto the angle range. Paint copies the props into the fields that
 * tick reads.
 */
#include "ui/views/widgets/KnobView.h"

namespace brisel
{

KnobView::KnobView(IProcessorStateController& c) : controller(c)
{
    indicator.setImageByColor(knobColor);
    addAndMakeVisible(indicator);
    startTimerHz(30);
}

void KnobView::paint(juce::Graphics& g)
{
    View::paint(g);
    applyProps();
}

void KnobView::applyProps()
{
    for (const auto& prop : props)
    {
        if (prop.name == juce::Identifier("paramId"))
            paramId = prop.value.toString();
        else if (prop.name == juce::Identifier("start"))
            startAngle = static_cast<float>(prop.value.toString().getDoubleValue());
        else if (prop.name == juce::Identifier("end"))
            endAngle = static_cast<float>(prop.value.toString().getDoubleValue());
        else if (prop.name == juce::Identifier("knobColor"))
            knobColor = prop.value.toString();
    }
}

void KnobView::resized()
{
    // The transform is cleared before the bounds are set, so the bounds are not applied through
    // the old rotation; the tick right after puts the rotation back around the new centre.
    indicator.setTransform({});
    indicator.setBounds(getLocalBounds());
    timerCallback();
}

float KnobView::getNormalizedValueFromState()
{
    return paramId.isEmpty() ? 0.0f : controller.getNormalizedParameterValue(paramId);
}

bool KnobView::checkKnobAvailability()
{
    return controller.isParameterAvailable(paramId);
}

void KnobView::timerCallback()
{
    indicator.setImageByColor(checkKnobAvailability() ? knobColor : unavailableColorName);

    const auto normalised = getNormalizedValueFromState();
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;
    // Equal start and end angles sweep a full turn.
    const auto sweep = startAngle < endAngle ? (endAngle - startAngle) * twoPi / 360.0f
                                             : twoPi - (startAngle - endAngle) * juce::MathConstants<float>::pi / 180.0f;
    // E.g. start 225 and end 135 take the second branch: the sweep is 360 - 90 = 270 degrees, so a
    // value of 0.5 turns to 135 + 225 = 360 degrees.
    const auto angle = sweep * normalised + startAngle * twoPi / 360.0f;
    indicator.setTransform(juce::AffineTransform::rotation(angle, static_cast<float>(indicator.getWidth()) / 2.0f,
                                                           static_cast<float>(indicator.getHeight()) / 2.0f));
}

} // namespace brisel
