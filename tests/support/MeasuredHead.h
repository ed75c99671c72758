#pragma once

// The measured dummy head as the reference for the direct headphone output: the MIT KEMAR responses read
// from Debian's libmysofa file with libmysofa itself, each ear convolved in double precision with the
// committed diffuse-field equaliser, and the measures a listener's cues are judged by (third-octave
// levels, interaural time difference below 1.5 kHz, octave-band level difference). Test thread only.

#include <juce_opengl/juce_opengl.h> // juce::Vector3D

#include <array>
#include <vector>

namespace vantortest
{

/** A response pair: ear 0 left, 1 right, at `sampleRate`. */
struct EarPair
{
    std::array<std::vector<double>, 2> ears;
    double sampleRate = 0.0;
};

class MeasuredHead
{
public:
    /** Reads the SOFA file and the committed equaliser; throws std::runtime_error when it cannot. */
    MeasuredHead();
    ~MeasuredHead();

    int numMeasurements() const { return static_cast<int>(directions.size()); }
    /** Unit vector in the scene's axes (+x right, +y front, +z up). */
    const juce::Vector3D<double>& direction(int measurement) const
    {
        return directions[std::size_t(measurement)];
    }
    /** The measurement nearest to a direction (largest cosine). */
    int nearest(const juce::Vector3D<double>& direction) const;
    /** The measured pair after the equaliser, at the set's rate. */
    EarPair equalisedPair(int measurement) const;
    /** The measured pair as the file holds it. */
    const std::array<std::vector<double>, 2>& rawPair(int measurement) const
    {
        return responses[std::size_t(measurement)];
    }
    double sampleRate() const { return rate; }
    const std::vector<double>& equaliserTaps() const { return equaliser; }

private:
    std::vector<juce::Vector3D<double>> directions;
    std::vector<std::array<std::vector<double>, 2>> responses;
    std::vector<double> equaliser;
    double rate = 0.0;
};

/** The third-octave bands from 100 Hz to 16 kHz. */
std::vector<double> thirdOctaveCentres();

/** Mean power of a response in each band of `centres` (bands one third of an octave wide), in dB. */
std::vector<double> bandLevels(const std::vector<double>& response, double sampleRate,
                               const std::vector<double>& centres, double bandwidthOctaves = 1.0 / 3.0);

/** Interaural time difference in seconds, positive when the right ear is reached first: the lag of the
    peak of the ears' cross-correlation below 1.5 kHz. */
double interauralTimeDifference(const EarPair& pair);

/** Right minus left level per octave band centred at 500 Hz ... 8 kHz, in dB. */
std::vector<double> octaveLevelDifferences(const EarPair& pair);

} // namespace vantortest
