#pragma once

// Renders a test signal through a plug-in in any format, driven the same way in every host: blocks of
// a probe tone, with the message loop turning in between, until the output has been steady for a
// while; then a second of silence, so every ramp, fade and filter tail from the probe has died away;
// then the signal itself. Two hosts of the same plug-in with the same settings then start the signal
// from the same state, however long the plug-in took to become ready. Message thread.

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

namespace vantortest
{

/** Processes one block in place: the buffer's first channels go in and come out. */
using BlockProcessor = std::function<void(juce::AudioBuffer<float>&)>;

constexpr double settledRenderSampleRate = 48000.0;
constexpr int settledRenderBlockSize = 512;

/** A fixed two-channel signal of the given length: a sweep on the left, noise bursts on the right,
    quiet enough that no output layout reaches the plug-in's output clip. */
juce::AudioBuffer<float> makeComparisonSignal(int numSamples);

/** Plays the probe until the output has been steady for a while; throws when it stays silent. */
void playUntilSteady(const BlockProcessor& process, int numChannels);

/** The plug-in's output for the signal after settling; throws when the plug-in stays silent. */
juce::AudioBuffer<float> renderSettled(const BlockProcessor& process, int numChannels,
                                       const juce::AudioBuffer<float>& signal);

} // namespace vantortest
