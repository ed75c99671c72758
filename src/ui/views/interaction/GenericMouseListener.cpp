/*
 * Turns mouse drags, wheel events, value keys and clicks into parameter changes, each wrapped in a
 * begin and end gesture on the controller. A press keeps its state in isPressed, isResetting and
 * isChanging from mouse down to mouse up, while wheel, key and double-click changes each open and
 * close their own gesture. All value access goes through the protected virtuals, so a subclass can
 * point the same logic at another value.
 */
#include "ui/views/interaction/GenericMouseListener.h"

#include "ui/views/interaction/ControlDescription.h"
#include "ui/views/interaction/ValueKeys.h"
#include "ui/views/interaction/WheelDelta.h"

#include <cmath>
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
    // An ignored press leaves isPressed false, so the drag and release that follow do nothing.
    if (shouldInterruptMouseInteraction())
        return;

    isPressed = true;
    if (e.mods.isCommandDown())
    {
        // A command-click resets at once and holds the gesture open until release; isResetting
        // keeps the following drag from moving the value.
        isResetting = true;
        beginChangeOnce();
        resetParamterValue();
    }
    valueAtMouseDown = getParameterValue(paramId);
    lastMousePosition = e.getScreenPosition();
}

void GenericMouseListener::mouseDrag(const juce::MouseEvent& e)
{
    if (!isPressed || isResetting || shouldInterruptMouseInteraction())
        return;

    const auto value = getParameterValue(paramId);
    const auto position = e.getScreenPosition();
    // Screen y grows downward, so moving up adds: 4 pixels right and 2 up give 4 - (-2) = 6, a
    // change of 6 * 0.5 * sensitivity.
    const auto pixels = (position.x - lastMousePosition.x) - (position.y - lastMousePosition.y);
    lastMousePosition = position;
    // A zero measure opens no gesture, so a still click sends none; a drag down and right by equal
    // amounts also measures zero.
    if (pixels == 0)
        return;
    const auto sensitivity = dragSensitivity[e.mods.isShiftDown() ? 1 : 0];
    beginChangeOnce();
    setParameterWithRangedValue(paramId, value + static_cast<float>(pixels) * 0.5f * sensitivity);
}

void GenericMouseListener::mouseUp(const juce::MouseEvent& e)
{
    // A release without an accepted press is ignored; otherwise the flags are cleared before
    // anything else runs.
    if (!std::exchange(isPressed, false))
        return;

    // A gesture once begun always ends, even if the widget became unavailable meanwhile.
    const bool wasResetting = std::exchange(isResetting, false);
    if (std::exchange(isChanging, false))
        endParameterChange(paramId);
    // Only a still, plain click reaches onClickWithoutDrag, and not while interaction is
    // interrupted.
    if (!wasResetting && !e.mods.isCommandDown() && e.getScreenPosition() == e.getMouseDownScreenPosition() &&
        !shouldInterruptMouseInteraction())
        onClickWithoutDrag();
}

void GenericMouseListener::mouseDoubleClick(const juce::MouseEvent& e)
{
    // A command-click already reset on its press.
    if (e.mods.isCommandDown() || shouldInterruptMouseInteraction())
        return;
    resetInOneGesture();
}

void GenericMouseListener::resetInOneGesture()
{
    beginParameterChange(paramId);
    resetParamterValue();
    endParameterChange(paramId);
}

void GenericMouseListener::beginChangeOnce()
{
    // The gesture opens with the first change, so a click that changes nothing sends no empty gesture.
    if (!std::exchange(isChanging, true))
        beginParameterChange(paramId);
}

void GenericMouseListener::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto delta = wheelDelta(wheel);
    if (delta == 0.0f || shouldInterruptMouseInteraction())
        return;

    const auto value = getParameterValue(paramId);
    // Shift picks the finer sensitivity; with wheelMovesWholeSteps a change of 0.3 becomes 1 and
    // 2.6 becomes 3, keeping the sign of delta.
    auto change = delta * wheelSensitivity[e.mods.isShiftDown() ? 1 : 0];
    // A notch is a fraction of a step; rounded back it would change nothing.
    if (wheelMovesWholeSteps)
        change = std::copysign(std::max(1.0f, std::round(std::abs(change))), delta);
    beginParameterChange(paramId);
    setParameterWithRangedValue(paramId, value + change);
    endParameterChange(paramId);
}

bool GenericMouseListener::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    const auto value = getParameterValue(paramId);
    // Keys valueAfterKey does not handle give no target and return false, so the component can use
    // them.
    const auto target = valuekeys::valueAfterKey(key, value, getKeyStep(paramId), getValueRange(paramId));
    if (!target)
        return false;
    // The key is the widget's even when it cannot act now (dragging, typing, not available).
    if (isPressed || shouldInterruptMouseInteraction())
        return true;

    beginParameterChange(paramId);
    setKeyedValue(paramId, *target);
    endParameterChange(paramId);
    return true;
}

void GenericMouseListener::resetParamterValue()
{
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

juce::Range<float> GenericMouseListener::getValueRange(const juce::String& id)
{
    return controller.getParameterRange(id);
}

float GenericMouseListener::getKeyStep(const juce::String& id)
{
    // Parameters missing from the description table get a key step of 0.
    return controls::describeParameter(id).keyStep;
}

} // namespace brisel
