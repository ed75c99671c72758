#pragma once

// Read face of the spherical view of the source group position: azimuth (0 in front, positive to the
// right) and elevation (positive upwards) in radians, radius in scene units, and their display texts
// (whole degrees, radius with two decimals). Message thread.

#include <juce_core/juce_core.h>

namespace brisel
{

class ISphericalPositionProvider
{
public:
    virtual ~ISphericalPositionProvider() = default;

    virtual float getAz() const = 0;
    virtual float getEl() const = 0;
    virtual float getRadius() const = 0;
    virtual juce::String getTextAz() const = 0;
    virtual juce::String getTextEl() const = 0;
    virtual juce::String getTextRadius() const = 0;
};

} // namespace brisel
