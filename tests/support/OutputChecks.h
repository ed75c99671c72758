#pragma once

// What every processing test asks of a block the plug-in returned: finite samples within the clip.

#include <juce_audio_basics/juce_audio_basics.h>

namespace vantortest
{

/** Counts of bad output samples, accumulated over many blocks. */
struct OutputFindings
{
    long long blocks = 0;
    long long audibleBlocks = 0;
    long long nonFiniteSamples = 0;
    long long samplesBeyondClip = 0;

    /** Adds one processed block (its first `numChannels` channels). */
    void inspect(const juce::AudioBuffer<float>& buffer, int numChannels);
};

} // namespace vantortest
