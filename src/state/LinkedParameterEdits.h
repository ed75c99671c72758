#pragma once

// The edits that move more than one parameter: the source position (three coordinates), the scales
// (Width, Height, Depth, as their link switches say) and the distance attenuation (the gain and EQ
// kinds together while "DistanceAttLink" is on, a start kept below its end). Message thread.

#include "shared/AttenuationType.h"
#include "state/ParameterAccess.h"

#include <juce_opengl/juce_opengl.h> // juce::Vector3D

namespace brisel
{

class LinkedParameterEdits
{
public:
    /** `parameters` is not owned and must outlive this. */
    explicit LinkedParameterEdits(ParameterAccess& access) : parameters(access) {}

    void beginPositionChange();
    void endPositionChange();
    /** Scene coordinates, each limited to the scene cube. */
    void setPosition(const juce::Vector3D<double>& position);

    void beginScalesChange();
    void endScalesChange();
    int getLinkedScaleCount() const;
    void setScales(juce::StringRef id, float normalisedValue);

    void setAttStart(juce::StringRef id, float value);
    void setAttEnd(juce::StringRef id, float value);
    void setAttCurve(juce::StringRef id, DistanceAttenuationType type);

private:
    /** `value` to both kinds' parameters (gainId, eqId) while they are linked, else to `id` alone. */
    void setAttenuationValue(juce::StringRef id, const juce::String& gainId, const juce::String& eqId,
                             float value);

    ParameterAccess& parameters;

    JUCE_DECLARE_NON_COPYABLE(LinkedParameterEdits)
};

} // namespace brisel
