/*
 * Writes the three full-set files into one directory. The first is a two-channel file of every
 * measurement's responses back to back, and the second a CSV of their directions in the same
 * order. The third is a one-channel file holding the equaliser's filter. Channel 0 is the receiver
 * named by leftReceiver and channel 1 the other one.
 */
#include "FullSetFiles.h"

#include "BroadcastWaveFile.h"

#include <cstdio>

namespace brisel::hrir
{
namespace
{
constexpr const char* originator = "MIT Media Lab KEMAR HRTF";

// Measurement m fills frames m * N ... m * N + N - 1 of both channels, N the set's response length.
void writeResponses(const SofaResponses& set, int leftReceiver, const std::string& path)
{
    BroadcastWaveContents contents;
    contents.channels.resize(2);
    // For example, 3 measurements of 4 samples give 12 frames per channel, with measurement 1 at
    // frames 4 to 7.
    for (std::size_t m = 0; m < set.numMeasurements(); ++m)
        for (int ear = 0; ear < 2; ++ear)
        {
            const auto response = set.response(m, ear == 0 ? leftReceiver : 1 - leftReceiver);
            auto& channel = contents.channels[std::size_t(ear)];
            channel.insert(channel.end(), response.begin(), response.end());
        }
    contents.sampleRate = int(set.sampleRate());
    // No padding: the frame count is the concatenated length, so encodeBroadcastWave never finds a
    // channel too long.
    contents.numFrames = int(contents.channels[0].size());
    // snprintf truncates to 255 characters, which always fits the 256-byte bext description field.
    char description[256];
    // The per-direction sample count printed is read from measurement 0, receiver 0.
    std::snprintf(description, sizeof description,
                  "MIT Media Lab KEMAR HRIR, normal pinna (Bill Gardner, Keith Martin, 1994); %zu directions "
                  "of %zu samples one after another, in the order of %s; not equalised",
                  set.numMeasurements(), set.response(0, 0).size(), fullSetDirectionsFile);
    contents.description = description;
    contents.originator = originator;
    writeFile(path, encodeBroadcastWave(contents));
}

void writeDirections(const SofaResponses& set, const std::string& path)
{
    std::string text = "# azimuth (degrees, 0 in front, positive to the right), elevation (degrees, positive "
                       "up); one line per measurement of " +
                       std::string(fullSetResponsesFile) + "\n";
    // Line m describes the measurement stored at frame m * N of the responses file, so this loop
    // must keep writeResponses' order.
    for (std::size_t m = 0; m < set.numMeasurements(); ++m)
    {
        char line[64];
        // Adding 0 turns a negative zero into zero.
        std::snprintf(line, sizeof line, "%.4f,%.4f\n", azimuthDegrees(set.direction(m)) + 0.0,
                      elevationDegrees(set.direction(m)) + 0.0);
        text += line;
    }
    // The text's characters are copied into the byte vector that writeFile takes.
    writeFile(path, {text.begin(), text.end()});
}

void writeEqualiser(const SofaResponses& set, const DiffuseFieldEqualiser& equaliser, const std::string& path)
{
    BroadcastWaveContents contents;
    contents.channels = {equaliser.filter()};
    contents.sampleRate = int(set.sampleRate());
    // The equaliser is written at the set's rate and at its own length, without padding.
    contents.numFrames = int(equaliser.filter().size());
    contents.description = "Diffuse-field equaliser of the MIT Media Lab KEMAR HRIR set, minimum phase; one "
                           "filter for every direction and both ears";
    contents.originator = originator;
    writeFile(path, encodeBroadcastWave(contents));
}
} // namespace

void writeFullSet(const SofaResponses& set, int leftReceiver, const DiffuseFieldEqualiser& equaliser,
                  const std::string& outputDirectory)
{
    // Paths are joined with '/'. A failed write throws, and the files after it are not written.
    writeResponses(set, leftReceiver, outputDirectory + "/" + fullSetResponsesFile);
    writeDirections(set, outputDirectory + "/" + fullSetDirectionsFile);
    writeEqualiser(set, equaliser, outputDirectory + "/" + equaliserFile);
    std::printf("full set: %zu directions, both ears, and the equaliser written\n", set.numMeasurements());
}

} // namespace brisel::hrir
