#pragma once

// Read face of the parameters, by identifier (ParameterIds). Implemented by the state controller.
// The value reads neither lock nor allocate and may run on the audio thread; an identifier that names
// no parameter reads as 0, false or an empty text. Listeners are called on the thread that changed
// the value.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace brisel
{

class IParameterValueProvider
{
public:
    virtual ~IParameterValueProvider() = default;

    /** The current value in the parameter's own range. */
    virtual float getRangedParameterValue(juce::String id) const = 0;
    /** The ranged value rounded to the nearest integer. */
    virtual int getRangedParameterIntValue(juce::String id) const = 0;
    virtual float getNormalizedParameterValue(juce::String id) const = 0;
    /** The current value as text; for a choice parameter its label. */
    virtual juce::String getTextParameterValue(juce::String id) const = 0;
    /** The default as a normalised value. */
    virtual float getDefaultParameterValue(juce::String id) const = 0;
    /** true when the normalised value is not 0. */
    virtual bool getBoolParameterValue(juce::String id) const = 0;
    /** The value in the parameter's own range (for a choice parameter its index), as the parameter tree
        keeps it: looked up once, then read with load() on any thread, the audio thread included, where
        a lookup by identifier on every block would cost. Valid for the provider's lifetime; null when no
        parameter has that identifier. */
    virtual const std::atomic<float>* getRangedParameterHandle(juce::StringRef id) const = 0;
    virtual void addParameterListener(juce::StringRef id,
                                      juce::AudioProcessorValueTreeState::Listener* listener) = 0;
    virtual void removeParameterListener(juce::StringRef id,
                                         juce::AudioProcessorValueTreeState::Listener* listener) = 0;
};

} // namespace brisel
