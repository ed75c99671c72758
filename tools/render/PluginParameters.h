#pragma once

// The hosted plug-in's parameters addressed by the plug-in's own string identifiers, and the reading
// of values typed for them: a number in the parameter's own unit, or a discrete parameter's label.
// Message thread.

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace brisel::render
{
class PluginParameters
{
public:
    explicit PluginParameters(juce::AudioPluginInstance& plugin);

    /** Throws std::runtime_error, listing the known identifiers, when there is no such parameter. */
    juce::AudioProcessorParameter& get(const juce::String& id) const;

    /** The normalised value of a text; throws std::runtime_error when it is not a value of the
        parameter (not a number, outside the range, or not one of the labels). */
    float normalisedValue(const juce::String& id, const juce::String& text) const;

    /** One line per parameter: identifier, name, current value, and the range or the labels. */
    juce::String describeAll() const;

private:
    struct Entry
    {
        juce::String id;
        juce::AudioProcessorParameter* parameter;
    };
    std::vector<Entry> entries;
};
} // namespace brisel::render
