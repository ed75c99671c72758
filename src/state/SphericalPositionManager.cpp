/*
 * Keeps azimuth, elevation and radius in step with the cartesian position held by the state
 * controller, in both directions. setAz and setEl wrap the angle and write the converted position
 * back to the controller. A change of X, Y or Z schedules updateFromCartesianPosition on the
 * message thread, which derives the angles again. The isFlipped flag set by setEl carries the
 * over-the-pole state across that round trip, so angles recovered from the position match the ones
 * the user set.
 */
#include "SphericalPositionManager.h"

#include "shared/ParameterIds.h"
#include "shared/SceneGeometry.h"
#include "shared/threading/InvokeOnMessageThread.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace brisel
{
namespace
{
// Below this distance from the listener the direction is meaningless and the angles are kept.
constexpr double minimumRadius = 0.0001;
} // namespace

template <typename FloatType>
SphericalPositionManager<FloatType>::SphericalPositionManager(IProcessorStateController& stateController)
    : controller(stateController),
      listenerRegistration(stateController, *this,
                           {ParameterIds::panner3DX, ParameterIds::panner3DY, ParameterIds::panner3DZ})
{
    // Creates the weak-reference master on the message thread; listeners on other threads only copy it.
    juce::WeakReference<SphericalPositionManager> self(this);

    // Takes the angles from the controller's current position at construction.
    updateFromCartesianPosition();
}

template <typename FloatType>
void SphericalPositionManager<FloatType>::setAz(FloatType newAzimuth)
{
    azimuth = scene::wrapAngle(newAzimuth);
    controller.setPosition(getCartesianPosition());
}

template <typename FloatType>
void SphericalPositionManager<FloatType>::setEl(FloatType newElevation)
{
    elevation = scene::wrapAngle(newElevation);
    // An elevation at or past a pole after wrapping marks the direction as flipped; this stays
    // until the next setEl.
    isFlipped = elevation >= poleLimit || elevation <= -poleLimit;
    controller.setPosition(getCartesianPosition());
}

template <typename FloatType>
juce::Vector3D<double> SphericalPositionManager<FloatType>::getCartesianPosition() const
{
    // Uses the fast trigonometric approximations, so the result is close to, not exactly, the
    // stored angles.
    return scene::fromSpherical<juce::Vector3D<double>, juce::dsp::FastMathApproximations>(
        static_cast<double>(azimuth), static_cast<double>(elevation), static_cast<double>(radius));
}

template <typename FloatType>
void SphericalPositionManager<FloatType>::parameterChanged(const juce::String& id, float)
{
    if (!listenerRegistration.contains(id))
        return;

    pendingUpdate.request(juce::WeakReference<SphericalPositionManager>(this),
                          [this] { updateFromCartesianPosition(); });
}

template <typename FloatType>
void SphericalPositionManager<FloatType>::updateFromCartesianPosition()
{
    const auto position = controller.getPosition();
    const auto length = position.length();
    // The radius is always taken over, even when it is too short to give a direction.
    radius = static_cast<FloatType>(length);
    // At the listener position the previous azimuth and elevation are kept.
    if (length < minimumRadius)
        return;

    const auto az = static_cast<FloatType>(scene::azimuthOf(position));
    const auto el = static_cast<FloatType>(scene::elevationOf(position, length));

    // Over the pole the cartesian direction points half a turn away from the azimuth the user set.
    if (isFlipped)
    {
        // Example: the user set az 0 and el 120 degrees, so the position points to az 180, el 60.
        // This gives back az 180 + 180 = 360, the same direction as 0, and el 180 - 60 = 120.
        azimuth = scene::wrapAngle(az + poleOffset);
        elevation = scene::wrapAngle(poleOffset - el);
    }
    else
    {
        azimuth = az;
        elevation = el;
    }
}

// Only the double version is compiled here; the header declares it extern so other units reuse
// this one.
template class SphericalPositionManager<double>;

} // namespace brisel
