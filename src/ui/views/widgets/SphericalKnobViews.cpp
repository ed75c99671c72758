/*
 * Feeds three knobs from the spherical position. Each maps its coordinate onto the knob's 0..1
 * turn and reports whether the controller offers that coordinate.
 */
#include "ui/views/widgets/SphericalKnobViews.h"

namespace brisel
{

namespace
{
float normaliseAngle(float radians)
{
    // -pi gives 0, 0 gives 0.5 and pi gives 1; an elevation of pi/2 gives 0.75.
    return (radians + juce::MathConstants<float>::pi) / juce::MathConstants<float>::twoPi;
}

// The radius knob's full turn; a little beyond the scene's corner distance.
constexpr double radiusKnobRange = 5.2;
} // namespace

float AzimuthKnobView::getNormalizedValueFromState()
{
    return normaliseAngle(controller.getAz());
}

bool AzimuthKnobView::checkKnobAvailability()
{
    return controller.isAzimuthAvailable();
}

float ElevationKnobView::getNormalizedValueFromState()
{
    return normaliseAngle(controller.getEl());
}

bool ElevationKnobView::checkKnobAvailability()
{
    return controller.isElevationAvailable();
}

float RadiusKnobView::getNormalizedValueFromState()
{
    // A radius of 2.6 gives 0.5.
    return static_cast<float>(static_cast<double>(controller.getRadius()) / radiusKnobRange);
}

bool RadiusKnobView::checkKnobAvailability()
{
    return controller.isRadiusAvailable();
}

} // namespace brisel
