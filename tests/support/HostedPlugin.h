#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace vantortest
{

/** The built Vantor Pocket VST3 bundle. */
juce::File getBuiltVst3Bundle();

/** The bundle's description as a VST3 host scans it. */
juce::PluginDescription describeBuiltPlugin();

/** The rate and largest block a hosted test prepares the plug-in for unless it says otherwise. */
inline constexpr double hostSampleRate = 48000.0;
inline constexpr int hostBlockSize = 512;

/** Loads the built bundle in-process through JUCE's VST3 hosting, as a host would. */
std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin(double sampleRate = hostSampleRate,
                                                           int blockSize = hostBlockSize);

/** The hosted parameter with this identifier; throws when there is none. */
juce::AudioProcessorParameter& findParameter(juce::AudioPluginInstance& plugin, const juce::String& id);

/** Sets a parameter from its text (a value in its own units or a choice label), as a host would. */
void setParameterText(juce::AudioPluginInstance& plugin, const juce::String& id, const juce::String& text);

/** Per-channel RMS of the plug-in's steady output for a 1 kHz tone on every input channel: blocks are
    processed, with the message loop running in between as in a host, until the graph has been built
    and has faded in; then `measuredBlocks` blocks are measured. The plug-in must be prepared. */
std::vector<float> measureSteadyOutputRms(juce::AudioPluginInstance& plugin, int blockSize = hostBlockSize,
                                          int measuredBlocks = 8);

} // namespace vantortest
