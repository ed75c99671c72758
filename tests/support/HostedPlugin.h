#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vantortest
{

/** The built Vantor Pocket VST3 bundle. */
juce::File getBuiltVst3Bundle();

/** The bundle's description as a VST3 host scans it. */
juce::PluginDescription describeBuiltPlugin();

/** Loads the built bundle in-process through JUCE's VST3 hosting, as a host would. */
std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin(double sampleRate = 48000.0, int blockSize = 512);

} // namespace vantortest
