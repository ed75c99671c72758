#pragma once

// The distance attenuation law: how far a source is (spherical or per-axis measure), how that
// distance ramps down between a start and an end point, and the curve that shapes the ramp.
// Subclasses supply the start, end and curve. Evaluated on the message thread.

#include "shared/AttenuationType.h"

#include <juce_opengl/juce_opengl.h> // juce::Vector3D

namespace brisel
{

template <typename FloatType>
class SpatialAttenuation
{
public:
    virtual ~SpatialAttenuation() = default;

    virtual FloatType getMaxGain() const { return maxGain; }
    virtual FloatType getMinGain() const { return minGain; }
    virtual FloatType getAttenuationStartPoint() const = 0;
    virtual FloatType getAttenuationEndPoint() const = 0;
    virtual DistanceAttenuationType getDistanceAttenuationCurveType() const = 0;
    virtual SpatialAttenuationType getSpatialAttenuationCurveType() const = 0;

    /** The attenuation factor for a source at that position: minGain inside the start distance,
        maxGain beyond the end distance, shaped by the curve in between. */
    FloatType operator()(const juce::Vector3D<double>& position) const;

    /** The per-axis ramp value: the ramp of |x|, |y| and |z| multiplied. */
    FloatType cubeAttenuate(const juce::Vector3D<double>& position) const;

    /** 1 at or inside start, 0 beyond end, linear in between. With end at or before start the ramp
        is a step at start. */
    static FloatType ramp(FloatType distance, FloatType start, FloatType end);

    /** The curve applied to a ramp value. */
    static FloatType shape(FloatType rampValue, DistanceAttenuationType type);

private:
    FloatType minGain = FloatType(1); // the gain at and inside the start distance
    FloatType maxGain = FloatType(0); // the gain at and beyond the end distance
};

extern template class SpatialAttenuation<float>;

} // namespace brisel
