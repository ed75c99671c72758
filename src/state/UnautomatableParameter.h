#pragma once

// A JUCE parameter class that the host may show but must not automate (distance attenuation and
// layout selectors). Otherwise identical to its base; owned by the parameter tree.

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

namespace brisel
{

template <typename ParameterType>
class UnautomatableParameter : public ParameterType
{
public:
    template <typename... Args>
    explicit UnautomatableParameter(Args&&... args) : ParameterType(std::forward<Args>(args)...)
    {
    }

    bool isAutomatable() const override { return false; }
};

} // namespace brisel
