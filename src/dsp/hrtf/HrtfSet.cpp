/*
 * Reads the built-in measured set from three embedded resources and checks whether any set can be
 * rendered. readSet loads the two-channel response WAV, the mono equaliser WAV and the direction
 * list. It rejects mismatched channel counts or rates, and a frame count that does not divide
 * evenly by the number of directions, then slices each channel into one response per direction.
 * readEmbeddedHrtfSet passes the result through findProblem, which returns the first failing
 * check, so only the first problem is logged.
 */
#include "dsp/hrtf/HrtfSet.h"

#include "dsp/hrtf/HrtfTriangulation.h"
#include "shared/EmbeddedResources.h"
#include "shared/SceneGeometry.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace brisel
{
namespace
{
constexpr const char* responsesFile = "full-set-responses.wav";
constexpr const char* directionsFile = "full-set-directions.csv";
constexpr const char* equaliserFile = "diffuse-field-equaliser.wav";
constexpr double lowestRate = 8000.0;
constexpr double highestRate = 768000.0;
constexpr int longestResponse = 65536;
constexpr double radiansPerDegree = 3.141592653589793 / 180.0;

bool isFinite(const std::vector<float>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); });
}

/** Every channel of an embedded WAV file, or nothing when it cannot be read. */
std::optional<juce::AudioBuffer<float>> readWave(const char* fileName, double& sampleRate)
{
    const auto resource = getEmbeddedResource(fileName);
    if (resource.isEmpty())
        return std::nullopt;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(
        wav.createReaderFor(new juce::MemoryInputStream(resource.data, resource.size, false), true));
    // Lengths above 2^24 frames are refused before the buffer is allocated, which also keeps the
    // int casts below in range.
    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->lengthInSamples > (1 << 24))
        return std::nullopt;

    juce::AudioBuffer<float> samples(static_cast<int>(reader->numChannels),
                                     static_cast<int>(reader->lengthInSamples));
    if (!reader->read(&samples, 0, samples.getNumSamples(), 0, true, true))
        return std::nullopt;
    // The rate is written only after a successful read, so a failed read leaves the caller's value
    // as it was (0.0 for equaliserRate).
    sampleRate = reader->sampleRate;
    return samples;
}

/** One "azimuth,elevation" line per measurement (degrees; azimuth positive to the right); lines
    starting with # are comments. */
std::optional<std::vector<juce::Vector3D<double>>> readDirections(const char* fileName)
{
    const auto resource = getEmbeddedResource(fileName);
    if (resource.isEmpty())
        return std::nullopt;

    std::vector<juce::Vector3D<double>> directions;
    const auto text =
        juce::String::fromUTF8(static_cast<const char*>(resource.data), static_cast<int>(resource.size));
    for (const auto& line : juce::StringArray::fromLines(text))
    {
        const auto trimmed = line.trim();
        if (trimmed.isEmpty() || trimmed.startsWithChar('#'))
            continue;
        const auto fields = juce::StringArray::fromTokens(trimmed, ",", "");
        // A malformed line rejects the whole file instead of being skipped; a field with no digit
        // would otherwise be read by getDoubleValue as 0 degrees.
        if (fields.size() != 2 || !fields[0].containsAnyOf("0123456789") ||
            !fields[1].containsAnyOf("0123456789"))
            return std::nullopt;
        directions.push_back(scene::fromSpherical<juce::Vector3D<double>>(
            fields[0].getDoubleValue() * radiansPerDegree, fields[1].getDoubleValue() * radiansPerDegree));
    }
    return directions;
}

std::optional<HrtfSet> readSet()
{
    HrtfSet set;
    double equaliserRate = 0.0;
    const auto responses = readWave(responsesFile, set.sampleRate);
    const auto equaliser = readWave(equaliserFile, equaliserRate);
    auto directions = readDirections(directionsFile);
    // The rates are compared exactly, so an equaliser at any other rate makes the whole set
    // unreadable.
    if (!responses || !equaliser || !directions || directions->empty() || responses->getNumChannels() != 2 ||
        equaliser->getNumChannels() != 1 || equaliserRate != set.sampleRate ||
        responses->getNumSamples() % static_cast<int>(directions->size()) != 0)
        return std::nullopt;

    // Measurement m fills frames m * N ... m * N + N - 1 of both channels.
    set.directions = std::move(*directions);
    // Every direction gets the same share of the frames: 710 directions over 363520 frames give
    // 512 taps each.
    const auto numTaps = responses->getNumSamples() / static_cast<int>(set.directions.size());
    for (std::size_t m = 0; m < set.directions.size(); ++m)
        for (auto* ear : {&set.left, &set.right})
        {
            // Measurement m starts m * numTaps frames into channel 0 for the left ear or channel 1
            // for the right; with 512 taps, m = 2 starts at frame 1024.
            const auto* first =
                responses->getReadPointer(ear == &set.left ? 0 : 1) + static_cast<int>(m) * numTaps;
            ear->emplace_back(first, first + numTaps);
        }
    set.equaliser.assign(equaliser->getReadPointer(0),
                         equaliser->getReadPointer(0) + equaliser->getNumSamples());
    return set;
}
} // namespace

juce::String findProblem(const HrtfSet& set)
{
    // The test is negated so that a NaN rate also fails, since every comparison with NaN is false.
    if (!(set.sampleRate >= lowestRate && set.sampleRate <= highestRate))
        return "its sample rate is not between 8 kHz and 768 kHz";
    if (set.left.size() != set.numMeasurements() || set.right.size() != set.numMeasurements())
        return "it does not hold two responses per direction";
    // numTaps reads only the first left response, so the loop below checks every response of both
    // ears against it.
    const auto taps = set.numTaps();
    if (taps < 1 || taps > longestResponse)
        return "its responses are empty or longer than 65536 samples";
    for (const auto* ear : {&set.left, &set.right})
        for (const auto& response : *ear)
            if (static_cast<int>(response.size()) != taps || !isFinite(response))
                return "its responses differ in length or hold samples that are not finite";
    if (set.equaliser.empty() || static_cast<int>(set.equaliser.size()) > longestResponse ||
        !isFinite(set.equaliser))
        return "its equaliser is empty, too long or holds samples that are not finite";
    for (const auto& d : set.directions)
        if (!(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z)) || d.lengthSquared() == 0.0)
            return "a direction is not finite or has no length";
    try
    {
        // The triangulation is built only to see whether it throws: for fewer than three
        // directions, directions lying in one plane, or a repeated direction.
        HrtfTriangulation triangulation(set.directions);
    }
    catch (const std::invalid_argument& reason)
    {
        return "its directions cannot be triangulated: " + juce::String(reason.what());
    }
    return {};
}

std::optional<HrtfSet> readEmbeddedHrtfSet()
{
    auto set = readSet();
    // An unreadable set and a rejected set both end in the same single log line, each with its own
    // reason.
    const auto problem = set ? findProblem(*set) : juce::String("it cannot be read");
    if (problem.isEmpty())
        return set;
    juce::Logger::outputDebugString("HrtfSet: the built-in measured set is unusable (" + problem + ")");
    return std::nullopt;
}

} // namespace brisel
