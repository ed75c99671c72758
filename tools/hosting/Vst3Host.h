#pragma once

// Loads a VST3 bundle in-process through JUCE's VST3 hosting, the way a host does, or an LV2 bundle
// through the lilv-based host, and finds its parameters by the plug-in's own identifiers. Used by the
// renderer and the tests. Message thread.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace brisel::hosting
{
struct HostedPlugin
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

/** A ".lv2" folder is loaded as LV2, anything else as VST3. Throws std::runtime_error when the bundle
    is missing or holds no loadable plug-in. */
HostedPlugin loadPlugin(const juce::File& bundle, double sampleRate, int blockSize);

/** The hosted parameter with this identifier ("Panner3D_X"), or null. */
juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin, const juce::String& id);
} // namespace brisel::hosting
