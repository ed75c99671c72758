#pragma once
// The embedded head-related responses of the eight cube corners, read and adapted to a processing rate.
// Pure functions; any thread outside the audio thread (they allocate).

#include "shared/EmbeddedResources.h"

#include <array>
#include <optional>
#include <vector>

namespace brisel::binauralresponses
{

constexpr int numCubeChannels = 8;
constexpr int numEars = 2;
/** Frames per stored file, at the files' own rate. */
constexpr int fileLength = 32768;

/** One RIFF/WAVE file per cube channel, in cube order; WAV channel 0 is the left ear, 1 the right. */
using ResponseTable = std::array<EmbeddedResource, numCubeChannels>;

/** "01_FLb.wav" ... "08_RRt.wav", in cube order. */
extern const char* const fileNames[numCubeChannels];

/** The sixteen responses, cube channel k's left ear at 2k and right ear at 2k + 1, resampled from the
    files' rate to sampleRate (Hz, > 0) with JUCE's resampler and scaled by the rate ratio, as
    juce::dsp::Convolution adapts a response it is given at another rate; each is the file's length
    times the rate ratio. Empty, after one debug log line, when a file cannot be read or holds a
    sample that is not finite. */
std::optional<std::vector<std::vector<float>>> read(const ResponseTable& files, double sampleRate);

/** One response given at fromRate adapted to toRate (Hz, > 0) as read() adapts the stored ones:
    JUCE's resampler, then scaled by fromRate / toRate. */
std::vector<float> adaptToRate(const std::vector<float>& response, double fromRate, double toRate);

/** Shortens every response to the longest of their audible lengths: trailing samples that are zero or
    more than 200 dB below their response's peak are dropped. */
void dropInaudibleTails(std::vector<std::vector<float>>& responses);

} // namespace brisel::binauralresponses
