#pragma once

// Keeps the spherical view (azimuth, elevation, radius) of the source group position for the
// spherical knobs and labels, including the over-the-pole state: an elevation set beyond straight up
// or down keeps its azimuth instead of flipping it by half a turn. Owned by the state controller;
// message thread only (parameter callbacks from other threads are posted there).

#include "shared/IProcessorStateController.h"
#include "shared/threading/CoalescedUpdate.h"
#include "state/ScopedParameterListener.h"

namespace brisel
{

template <typename FloatType>
class SphericalPositionManager : public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit SphericalPositionManager(IProcessorStateController& controller);
    ~SphericalPositionManager() override = default;

    FloatType getRadius() const { return radius; }
    FloatType getAz() const { return azimuth; }
    FloatType getEl() const { return elevation; }

    /** Stores the radius only; the caller moves the position. */
    void setRadius(FloatType newRadius) { radius = newRadius; }
    /** Wraps and stores the angle, then moves the position. */
    void setAz(FloatType newAzimuth);
    void setEl(FloatType newElevation);

    /** The position of the stored radius, azimuth and elevation (x = r cos(el) sin(az),
        y = r cos(el) cos(az), z = r sin(el)). */
    juce::Vector3D<double> getCartesianPosition() const;

    /** Any thread: the update is moved to the message thread. */
    void parameterChanged(const juce::String& id, float newValue) override;

private:
    void updateFromCartesianPosition();

    const FloatType poleOffset = juce::MathConstants<FloatType>::pi;
    const FloatType poleLimit = juce::MathConstants<FloatType>::halfPi;
    IProcessorStateController& controller;
    bool isFlipped = false;
    FloatType radius = 0;
    FloatType azimuth = 0;
    FloatType elevation = 0;
    CoalescedUpdate pendingUpdate; // before the registration whose listener uses it
    ScopedParameterListener listenerRegistration;

    JUCE_DECLARE_WEAK_REFERENCEABLE(SphericalPositionManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SphericalPositionManager)
};

extern template class SphericalPositionManager<double>;

} // namespace brisel
