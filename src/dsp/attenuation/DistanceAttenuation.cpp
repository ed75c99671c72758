#include "DistanceAttenuation.h"

#include "shared/ParameterIds.h"

namespace brisel
{

ParameterisedSpatialAttenuation::ParameterisedSpatialAttenuation(
    const IParameterValueProvider& parameterProvider, juce::String start, juce::String end,
    juce::String curve)
    : parameters(parameterProvider), startId(std::move(start)), endId(std::move(end)),
      curveId(std::move(curve))
{
}

float ParameterisedSpatialAttenuation::getAttenuationStartPoint() const
{
    return parameters.getRangedParameterValue(startId);
}

float ParameterisedSpatialAttenuation::getAttenuationEndPoint() const
{
    return parameters.getRangedParameterValue(endId);
}

DistanceAttenuationType ParameterisedSpatialAttenuation::getDistanceAttenuationCurveType() const
{
    // The curve is identified by its label: the choice index alone depends on the table order. A text
    // that names no curve (a foreign state, a host's own value text) shapes every distance to 0.
    constexpr auto unnamedCurve = static_cast<DistanceAttenuationType>(-1);
    return attenuationtype::findDistanceTypeByLabel(parameters.getTextParameterValue(curveId))
        .value_or(unnamedCurve);
}

SpatialAttenuationType ParameterisedSpatialAttenuation::getSpatialAttenuationCurveType() const
{
    return SpatialAttenuationType::spherical;
}

SpatialGainAttenuation::SpatialGainAttenuation(const IParameterValueProvider& parameterProvider)
    : ParameterisedSpatialAttenuation(parameterProvider, ParameterIds::distanceGainAttStart,
                                      ParameterIds::distanceGainAttEnd, ParameterIds::distanceGainAttCurve)
{
}

SpatialEqGainAttenuation::SpatialEqGainAttenuation(const IParameterValueProvider& parameterProvider)
    : ParameterisedSpatialAttenuation(parameterProvider, ParameterIds::distanceEqGainAttStart,
                                      ParameterIds::distanceEqGainAttEnd,
                                      ParameterIds::distanceEqGainAttCurve)
{
}

} // namespace brisel
