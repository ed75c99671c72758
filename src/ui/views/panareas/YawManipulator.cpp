/*
 * Turns pointer drags around the pan area's centre into yaw changes. mouseDown records the press
 * point. Each drag event then measures the angle swept since the previous event and adds it to the
 * current yaw through the base class's parameter calls.
 */
#include "ui/views/panareas/YawManipulator.h"

#include "shared/ParameterIds.h"
#include "shared/SceneGeometry.h"

#include <cmath>

namespace brisel
{

YawManipulator::YawManipulator(IProcessorStateController& c, juce::Component& view)
    : GenericMouseListener(c, ParameterIds::panner3DYaw, {50.0f, 0.002f}, {2.0f, 0.02f}), panArea(view)
{
}

void YawManipulator::mouseDown(const juce::MouseEvent& e)
{
    GenericMouseListener::mouseDown(e);
    // Stored in the pan area's coordinates so the first drag measures its angle from the press
    // point, not from the end of an earlier drag.
    previousPosition = e.getEventRelativeTo(&panArea).getPosition();
}

void YawManipulator::mouseDrag(const juce::MouseEvent& e)
{
    // A drag with no press, one during a reset, or one the base class interrupts changes nothing
    // and leaves previousPosition as it was.
    if (!isPressed || isResetting || shouldInterruptMouseInteraction())
        return;

    const auto position = e.getEventRelativeTo(&panArea).getPosition();
    const auto centre = juce::Point<float>(panArea.getWidth() / 2.0f, panArea.getHeight() / 2.0f);
    const auto direction = [centre](juce::Point<int> p)
    {
        const auto offset = p.toFloat() - centre;
        // The small addition keeps the division finite when the pointer sits exactly on the
        // centre; that point gives a zero vector, and atan2 of zeros yields an angle of 0.
        return offset / (offset.getDistanceFromOrigin() + 0.001f);
    };
    const auto a = direction(previousPosition), b = direction(position);
    previousPosition = position;

    // Signed angle from a to b; positive when the pointer turns clockwise on screen (y points down).
    const auto angle = std::atan2(b.x * a.y - a.x * b.y, a.x * b.x + a.y * b.y);
    // getParameterValue reads the yaw already stored, so each event adds only the increment since
    // the previous event; wrapAngle keeps the sum in range when a drag crosses the seam.
    const auto yaw = scene::wrapAngle(getParameterValue(paramId) - angle);

    beginChangeOnce();
    setParameterWithRangedValue(paramId, yaw);
}

} // namespace brisel
