#pragma once

// What a listener hears of a source's direction in two ear signals: the interaural time and level
// differences.

#include <juce_audio_basics/juce_audio_basics.h>

namespace vantortest
{

/** Delay of the right ear (channel 1) behind the left (channel 0), in seconds, at the peak of their
    cross-correlation within +-1.5 ms. */
double interauralLagSeconds(const juce::AudioBuffer<float>& ears, double sampleRate);

/** Level of the left ear over the right, in dB. */
double interauralLevelDecibels(const juce::AudioBuffer<float>& ears);

} // namespace vantortest
