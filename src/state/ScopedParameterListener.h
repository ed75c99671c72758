#pragma once

// Registers one listener for a fixed set of parameters for the lifetime of this object. Created and
// destroyed on the message thread; contains() may be called from any thread.

#include "shared/IParameterValueProvider.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace brisel
{

class ScopedParameterListener
{
public:
    ScopedParameterListener(IParameterValueProvider& parameterProvider,
                            juce::AudioProcessorValueTreeState::Listener& parameterListener,
                            std::initializer_list<juce::String> parameterIds)
        : parameters(parameterProvider), listener(parameterListener), ids(parameterIds)
    {
        for (const auto& id : ids)
            parameters.addParameterListener(id, &listener);
    }

    ~ScopedParameterListener()
    {
        for (const auto& id : ids)
            parameters.removeParameterListener(id, &listener);
    }

    bool contains(const juce::String& id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

private:
    IParameterValueProvider& parameters;
    juce::AudioProcessorValueTreeState::Listener& listener;
    const std::vector<juce::String> ids;

    JUCE_DECLARE_NON_COPYABLE(ScopedParameterListener)
};

} // namespace brisel
