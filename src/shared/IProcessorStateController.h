#pragma once

// The full read and write face of the processor state, handed to the editor and its widgets: the
// write faces plus the link rules for scales and attenuation and which controls apply to the
// current layouts. Message thread (the read side keeps the rules of IProcessorStateProvider).

#include "shared/ICartesianPositionController.h"
#include "shared/IChannelConfigController.h"
#include "shared/IParameterValueController.h"
#include "shared/IProcessorStateProvider.h"
#include "shared/ISphericalPositionController.h"

namespace brisel
{

class IProcessorStateController : public IProcessorStateProvider,
                                  public IParameterValueController,
                                  public ICartesianPositionController,
                                  public IChannelConfigController,
                                  public ISphericalPositionController
{
public:
    ~IProcessorStateController() override = default;

    /** The name the host shows ("Master Gain"); empty for an unknown identifier. */
    virtual juce::String getParameterName(juce::String id) const = 0;
    /** The parameter's own range, from its lowest to its highest value; empty for an unknown
        identifier. */
    virtual juce::Range<float> getParameterRange(juce::String id) const = 0;
    /** For the integer parameter (TranscodingOrder) only; other kinds are ignored. */
    virtual void setParameterWithRangedValue(juce::String id, int value) = 0;
    virtual void setParameterWithRangedValue(juce::String id, float value) = 0;

    /** Attenuation start, end and curve of the gain (DistanceGainAtt...) or EQ (DistanceEqGainAtt...)
        kind; both kinds move together while DistanceAttLink is on. A start is kept below its end. */
    virtual void setAttStart(juce::StringRef id, float value) = 0;
    virtual void setAttEnd(juce::StringRef id, float value) = 0;
    virtual void setAttCurve(juce::StringRef id, DistanceAttenuationType type) = 0;

    /** Width, Height and Depth (normalised values), moved together as their link switches say. */
    virtual void beginScalesChange() = 0;
    virtual void endScalesChange() = 0;
    virtual int getLinkedScaleCount() = 0;
    virtual void setScales(juce::StringRef id, float normalisedValue) = 0;

    /** Whether a control has an effect with the current input and output layouts. */
    virtual bool isParameterAvailable(const juce::String& id) = 0;
    virtual bool isAzimuthAvailable() = 0;
    virtual bool isElevationAvailable() = 0;
    virtual bool isRadiusAvailable() = 0;
};

} // namespace brisel
