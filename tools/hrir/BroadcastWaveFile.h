// Writes responses as a Broadcast Wave file: RIFF/WAVE with the chunks JUNK, fmt (IEEE float, 32 bits,
// one channel per response), fact, bext and data, little-endian, zero-padded to a fixed number of
// frames.
#pragma once

#include <string>
#include <vector>

namespace brisel::hrir
{

struct BroadcastWaveContents
{
    std::vector<std::vector<double>> channels; // e.g. left and right ear
    int sampleRate = 0;
    int numFrames = 0;
    std::string description; // bext Description, at most 256 characters
    std::string originator;  // bext Originator, at most 32 characters
};

/** The whole file as bytes. Throws std::invalid_argument when there is no channel, a channel is longer
    than numFrames or a text does not fit its field. */
std::vector<unsigned char> encodeBroadcastWave(const BroadcastWaveContents& contents);

/** Throws std::runtime_error when the file cannot be written. */
void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace brisel::hrir
