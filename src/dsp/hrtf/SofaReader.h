#pragma once
// Reads a head-related set from an AES69 SOFA file of the SimpleFreeFieldHRIR convention with
// libmysofa, and checks it before anything uses it: a file that is not SOFA, another convention, missing
// or inconsistent dimensions, a sample rate outside 8 kHz to 384 kHz, responses longer than
// maxResponseSeconds, fractional or negative delays or samples that are not finite are refused with a
// message for the user. Receiver 0 is the left ear, as the convention places it. Pure functions, any
// thread but the audio thread (they allocate and read the disk).

#include "dsp/hrtf/MeasuredResponses.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace brisel::hrir
{

/** A file refused; what() says why, in words for the user. */
class RefusedSet : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

inline constexpr double lowestSampleRate = 8000.0;
inline constexpr double highestSampleRate = 384000.0;
/** Longer than any head-related response (a few milliseconds) with room for a late start; a room's
    response is not a head's. */
inline constexpr double maxResponseSeconds = 0.1;
/** Samples of all responses together: 64 MB as floats, above the largest published sets. */
inline constexpr std::size_t maxTotalSamples = std::size_t(1) << 24;

/** Both ears of every measurement, at one sample rate, with the measured directions in the scene's
    axes. Read-only once made. */
class SofaSet : public MeasuredResponses
{
public:
    SofaSet(double sampleRate, std::size_t length, std::vector<Direction> directions, std::vector<float> samples);

    double sampleRate() const override { return rate; }
    std::size_t numMeasurements() const override { return directions.size(); }
    Direction direction(std::size_t measurement) const override { return directions[measurement]; }
    std::vector<double> response(std::size_t measurement, int ear) const override;

    /** Samples of every response. */
    std::size_t length() const { return numSamples; }
    /** length() samples of one ear (0 left, 1 right). */
    const float* samples(std::size_t measurement, int ear) const;

private:
    double rate;
    std::size_t numSamples;
    std::vector<Direction> directions;
    std::vector<float> data; // [measurement][ear][sample]
};

/** Throws RefusedSet when the file cannot be read or breaks a rule above. */
SofaSet readSofaFile(const std::string& path);

} // namespace brisel::hrir
