#pragma once

// Runs the hosted plug-in over an input the way a host's offline bounce does: fixed blocks, automation
// written before each block, the message loop turning between blocks. Message thread.

#include "PendingWavFile.h"
#include "ProgressBar.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace brisel::render
{
/** Called before each block with the time of its first sample in seconds, to write automation. */
using BlockAutomation = std::function<void(double seconds)>;

struct RenderResult
{
    juce::int64 numSamples = 0;
    /** The largest output magnitude, linear. */
    float peak = 0.0f;
};

/** Renders the whole input in blocks of blockSize samples, as long as it is and compensated for the
    plug-in's latency, into the file; the buses carry the input's channels in and numOutputChannels out.
    Throws std::runtime_error. */
RenderResult renderThroughPlugin(juce::AudioPluginInstance& plugin, juce::AudioFormatReader& input,
                                 int numOutputChannels, int blockSize, const BlockAutomation& automate,
                                 PendingWavFile& output, ProgressBar& progress);
} // namespace brisel::render
