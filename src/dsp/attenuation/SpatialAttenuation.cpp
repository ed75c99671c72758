/*
 * Evaluates the distance attenuation law that SpatialAttenuation declares. A source position
 * becomes a ramp value between 0 and 1, measured either by its length (spherical) or by the
 * product of three per-axis ramps (cubic). That value is shaped by the chosen curve, then mapped
 * between the two gain members. Start, end and curve come from the subclass's overrides on every
 * call, so they track whatever those overrides return.
 */
#include "SpatialAttenuation.h"

#include <cmath>

namespace brisel
{

template <typename FloatType>
FloatType SpatialAttenuation<FloatType>::ramp(FloatType distance, FloatType start, FloatType end)
{
    // Hosts can set start and end freely; a degenerate ramp must not divide by zero.
    if (end <= start)
        return distance <= start ? FloatType(1) : FloatType(0);

    if (start > distance)
        return FloatType(1);
    if (distance > end)
        return FloatType(0);
    // With start 1 and end 3, a distance of 2 gives 1 − 1/2 = 0.5.
    return FloatType(1) - (distance - start) / (end - start);
}

template <typename FloatType>
FloatType SpatialAttenuation<FloatType>::shape(FloatType rampValue, DistanceAttenuationType type)
{
    switch (type)
    {
    case DistanceAttenuationType::cosine:
        // Maps the ramp's 0…1 onto the first quarter of a sine period, so the curve rises fast
        // near 0 and flattens towards 1. A ramp of 0.5 gives about 0.707.
        return std::sin(rampValue * FloatType(1.5707964));
    case DistanceAttenuationType::linear:
        return rampValue;
    case DistanceAttenuationType::off:
        return FloatType(1);
    }
    // An enumerator with no case here, such as the value ParameterisedSpatialAttenuation uses for
    // an unknown label, shapes every ramp to 0.
    return FloatType(0);
}

template <typename FloatType>
FloatType SpatialAttenuation<FloatType>::cubeAttenuate(const juce::Vector3D<double>& position) const
{
    const auto start = getAttenuationStartPoint();
    const auto end = getAttenuationEndPoint();
    // Each axis ramps on its own. A source at (2, 0, 0) with start 1 and end 3 gives 0.5 · 1 · 1 =
    // 0.5.
    return ramp(static_cast<FloatType>(std::abs(position.x)), start, end) *
           ramp(static_cast<FloatType>(std::abs(position.y)), start, end) *
           ramp(static_cast<FloatType>(std::abs(position.z)), start, end);
}

template <typename FloatType>
FloatType SpatialAttenuation<FloatType>::operator()(const juce::Vector3D<double>& position) const
{
    FloatType rampValue;
    if (getSpatialAttenuationCurveType() == SpatialAttenuationType::cubic)
    {
        rampValue = cubeAttenuate(position);
    }
    else
    {
        const auto distance = static_cast<FloatType>(position.length());
        rampValue = ramp(distance, getAttenuationStartPoint(), getAttenuationEndPoint());
    }

    const auto minimum = getMinGain();
    const auto maximum = getMaxGain();
    // The shaped value interpolates from maxGain (at 0) to minGain (at 1). With the defaults (min
    // 1, max 0) the result equals the shaped value.
    return maximum + (minimum - maximum) * shape(rampValue, getDistanceAttenuationCurveType());
}

template class SpatialAttenuation<float>;

} // namespace brisel
