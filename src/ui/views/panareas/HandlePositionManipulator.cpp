/*
 * Turns mouse gestures on the top view into X and Y parameter changes. mouseDown opens a gesture
 * on both and records their normalised values, mouseDrag adds the drag distance as a fraction of
 * the view's size, and mouseUp closes both gestures. A command-press resets first and sets
 * isResetting, which blocks drags until the release.
 */
#include "ui/views/panareas/HandlePositionManipulator.h"

#include "shared/ParameterIds.h"

namespace brisel
{

HandlePositionManipulator::HandlePositionManipulator(IProcessorStateController& c, juce::Component& view)
    : controller(c), panArea(view)
{
}

void HandlePositionManipulator::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isCommandDown())
    {
        // resetParamter runs its own begin, set and end sequence, so the gestures this press opens
        // below are separate from it.
        resetParamter();
        isResetting = true;
    }
    controller.beginChangeGesture(ParameterIds::panner3DX);
    controller.beginChangeGesture(ParameterIds::panner3DY);
    startX = controller.getNormalizedParameterValue(ParameterIds::panner3DX);
    startY = controller.getNormalizedParameterValue(ParameterIds::panner3DY);
}

void HandlePositionManipulator::mouseDrag(const juce::MouseEvent& e)
{
    // A view without a size has no pixels to map.
    if (isResetting || panArea.getWidth() <= 0 || panArea.getHeight() <= 0)
        return;

    const auto dx =
        static_cast<float>(e.getDistanceFromDragStartX()) / static_cast<float>(panArea.getWidth());
    const auto dy =
        static_cast<float>(e.getDistanceFromDragStartY()) / static_cast<float>(panArea.getHeight());
    // Example: in a 400 px wide view, a drag of 100 px to the right moves X by 0.25, from 0.5 to
    // 0.75. Y subtracts dy because screen Y grows downward.
    controller.setValueNotifyingHost(ParameterIds::panner3DX, dx + startX);
    controller.setValueNotifyingHost(ParameterIds::panner3DY, startY - dy);
}

void HandlePositionManipulator::mouseUp(const juce::MouseEvent&)
{
    controller.endChangeGesture(ParameterIds::panner3DX);
    controller.endChangeGesture(ParameterIds::panner3DY);
    // Cleared here so the next press starts unblocked.
    isResetting = false;
}

void HandlePositionManipulator::mouseDoubleClick(const juce::MouseEvent& e)
{
    // A command-click already reset on its press.
    if (!e.mods.isCommandDown())
        resetParamter();
}

void HandlePositionManipulator::resetParamter()
{
    for (const auto* id : {&ParameterIds::panner3DX, &ParameterIds::panner3DY})
        controller.beginChangeGesture(*id);
    const auto defaultX = controller.getDefaultParameterValue(ParameterIds::panner3DX);
    const auto defaultY = controller.getDefaultParameterValue(ParameterIds::panner3DY);
    controller.setValueNotifyingHost(ParameterIds::panner3DX, defaultX);
    controller.setValueNotifyingHost(ParameterIds::panner3DY, defaultY);
    for (const auto* id : {&ParameterIds::panner3DX, &ParameterIds::panner3DY})
        controller.endChangeGesture(*id);
}

} // namespace brisel
