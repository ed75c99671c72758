#pragma once

// Everything the DSP and the views may read of the processor state: parameters, position in its
// three forms, layouts, distance attenuation and the listener's head orientation. Implemented by the
// state controller; the thread rules are those of each base face.

#include "shared/AttenuationType.h"
#include "shared/DistanceAttParam.h"
#include "shared/ICartesianPositionProvider.h"
#include "shared/ICurrentChannelConfigProvider.h"
#include "shared/IHeadOrientationProvider.h"
#include "shared/IParameterValueProvider.h"
#include "shared/ISourceGroupPositionListProvider.h"
#include "shared/ISphericalPositionProvider.h"

#include <vector>

namespace brisel
{

class IProcessorStateProvider : public IParameterValueProvider,
                                public ICartesianPositionProvider,
                                public ICurrentChannelConfigProvider,
                                public ISphericalPositionProvider,
                                public ISourceGroupPositionListProvider,
                                public IHeadOrientationProvider
{
public:
    ~IProcessorStateProvider() override = default;

    /** The 24 per-source attenuation records, in input channel order. The reference and the
        records' addresses stay valid for the controller's lifetime. */
    virtual const std::vector<DistanceAttParam<float>>& getDistanceAttenuationParams() const = 0;
    /** The gain and EQ attenuation factors for a position (message thread). */
    virtual float getGainAttenByPos(const juce::Vector3D<double>& position) const = 0;
    virtual float getEqGainAttenByPos(const juce::Vector3D<double>& position) const = 0;
    virtual SpatialAttenuationType getSpatialAttenuationType() const = 0;
    virtual SpatialAttenuationType getEqSpatialAttenuationType() const = 0;
};

} // namespace brisel
