/*
 * Turns mouse gestures on a widget into changes of one parameter through the controller, using
 * virtual hooks that subclasses can send elsewhere. A press arms the listener (a command-press
 * resets the value at once), drags move the value by screen pixels, and the release ends any host
 * gesture that was opened; each wheel step makes its own begin, set and end. The flags isPressed,
 * isResetting and isChanging carry over from call to call, so every begin gets exactly one end.
 */
#include "ui/views/GenericMouseListener.h"

#include <utility>

namespace brisel
{

GenericMouseListener::GenericMouseListener(IProcessorStateController& c, juce::String id,
                                           std::array<float, 2> drag, std::array<float, 2> wheel)
    : controller(c), dragSensitivity(drag), wheelSensitivity(wheel), paramId(std::move(id))
{
}

void GenericMouseListener::mouseDown(const juce::MouseEvent& e)
{
    if (shouldInterruptMouseInteraction())
        return;

    isPressed = true;
    if (e.mods.isCommandDown())
    {
        isResetting = true;
        beginChangeOnce();
        resetParamterValue();
    }
    valueAtMouseDown = getParameterValue(paramId);
    // Screen coordinates are used, so a widget that moves under the mouse does not count as a
    // drag.
    lastMousePosition = e.getScreenPosition();
}

void GenericMouseListener::mouseDrag(const juce::MouseEvent& e)
{
    // After a reset press, drags are ignored until the release.
    if (!isPressed || isResetting || shouldInterruptMouseInteraction())
        return;

    const auto value = getParameterValue(paramId);
    const auto position = e.getScreenPosition();
    // Right and up both count as positive, since screen y grows downward: moving 3 right and 2 up
    // gives 3 - (-2) = 5 pixels.
    const auto pixels = (position.x - lastMousePosition.x) - (position.y - lastMousePosition.y);
    lastMousePosition = position;
    if (pixels == 0)
        return;
    // Shift picks the second sensitivity, otherwise the first is used.
    const auto sensitivity = dragSensitivity[e.mods.isShiftDown() ? 1 : 0];
    beginChangeOnce();
    // The step adds to the current value, not the value at the press: value 1.0, 5 pixels and
    // sensitivity 0.1 give 1.0 + 5 * 0.5 * 0.1 = 1.25.
    setParameterWithRangedValue(paramId, value + static_cast<float>(pixels) * 0.5f * sensitivity);
}

void GenericMouseListener::mouseUp(const juce::MouseEvent& e)
{
    // A release without an accepted press does nothing.
    if (!std::exchange(isPressed, false))
        return;

    // A gesture once begun always ends, even if the widget became unavailable meanwhile.
    const bool wasResetting = std::exchange(isResetting, false);
    if (std::exchange(isChanging, false))
        endParameterChange(paramId);
    // It counts as a click only when the release is at the exact press position, with no reset and
    // no command key.
    if (!wasResetting && !e.mods.isCommandDown() && e.getScreenPosition() == e.getMouseDownScreenPosition() &&
        !shouldInterruptMouseInteraction())
        onClickWithoutDrag();
}

void GenericMouseListener::beginChangeOnce()
{
    // The gesture opens with the first change, so a click that changes nothing sends no empty gesture.
    if (!std::exchange(isChanging, true))
        beginParameterChange(paramId);
}

void GenericMouseListener::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (shouldInterruptMouseInteraction())
        return;

    // A positive deltaY lowers the value: deltaY 0.5 with sensitivity 2 takes 1 off.
    const auto value = getParameterValue(paramId) - wheel.deltaY * wheelSensitivity[e.mods.isShiftDown() ? 1 : 0];
    beginParameterChange(paramId);
    setParameterWithRangedValue(paramId, value);
    endParameterChange(paramId);
}

void GenericMouseListener::resetParamterValue()
{
    // Runs inside the gesture that beginChangeOnce opened in mouseDown.
    controller.setValueNotifyingHost(paramId, controller.getDefaultParameterValue(paramId));
}

void GenericMouseListener::beginParameterChange(const juce::String& id)
{
    controller.beginChangeGesture(id);
}

void GenericMouseListener::endParameterChange(const juce::String& id)
{
    controller.endChangeGesture(id);
}

void GenericMouseListener::setParameterWithRangedValue(const juce::String& id, float value)
{
    controller.setParameterWithRangedValue(id, value);
}

float GenericMouseListener::getParameterValue(const juce::String& id)
{
    return controller.getRangedParameterValue(id);
}

} // namespace brisel
