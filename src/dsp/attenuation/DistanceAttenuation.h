#pragma once

// The two distance attenuation evaluators: level (SpatialGainAttenuation) and high-frequency EQ
// (SpatialEqGainAttenuation). Each reads its start, end and curve parameters on every call, so it
// always follows the current settings. Owned by the distance attenuation manager; message thread.

#include "dsp/attenuation/SpatialAttenuation.h"
#include "shared/IParameterValueProvider.h"

namespace brisel
{

/** An evaluator whose start, end and curve are three parameters, measured spherically. */
class ParameterisedSpatialAttenuation : public SpatialAttenuation<float>
{
public:
    float getAttenuationStartPoint() const override;
    float getAttenuationEndPoint() const override;
    DistanceAttenuationType getDistanceAttenuationCurveType() const override;
    SpatialAttenuationType getSpatialAttenuationCurveType() const override;

protected:
    ParameterisedSpatialAttenuation(const IParameterValueProvider& parameters, juce::String startId,
                                    juce::String endId, juce::String curveId);

private:
    const IParameterValueProvider& parameters;
    const juce::String startId, endId, curveId;
};

/** DistanceGainAttStart, DistanceGainAttEnd, DistanceGainAttCurve. */
class SpatialGainAttenuation : public ParameterisedSpatialAttenuation
{
public:
    explicit SpatialGainAttenuation(const IParameterValueProvider& parameters);
};

/** DistanceEqGainAttStart, DistanceEqGainAttEnd, DistanceEqGainAttCurve. */
class SpatialEqGainAttenuation : public ParameterisedSpatialAttenuation
{
public:
    explicit SpatialEqGainAttenuation(const IParameterValueProvider& parameters);
};

} // namespace brisel
