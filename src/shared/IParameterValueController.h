#pragma once

// Write face of the parameters, by identifier (ParameterIds): change gestures and normalised values,
// sent to the host. An identifier that names no parameter is ignored. Message thread.

#include <juce_core/juce_core.h>

namespace brisel
{

class IParameterValueController
{
public:
    virtual ~IParameterValueController() = default;

    virtual void beginChangeGesture(juce::String id) = 0;
    virtual void endChangeGesture(juce::String id) = 0;
    virtual void setValueNotifyingHost(juce::String id, float normalisedValue) = 0;
    virtual void setBoolValueNotifyingHost(juce::String id, bool value) = 0;
};

} // namespace brisel
