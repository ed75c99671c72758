#pragma once

// A parameter looked up by identifier once, when its reader is built, then read without a lookup on any
// thread, the audio thread included. Value type; valid as long as the provider it came from.

#include "shared/IParameterValueProvider.h"

#include <atomic>

namespace brisel
{

class ParameterHandle
{
public:
    ParameterHandle(const IParameterValueProvider& provider, juce::StringRef id)
        : value(provider.getRangedParameterHandle(id))
    {
    }

    /** The value in the parameter's own range (for a choice its index); 0 when no parameter has the
        identifier. */
    float get() const noexcept { return value != nullptr ? value->load(std::memory_order_relaxed) : 0.0f; }

    /** The value rounded to the nearest integer. */
    int getInt() const noexcept { return juce::roundToInt(get()); }

private:
    const std::atomic<float>* value;
};

} // namespace brisel
