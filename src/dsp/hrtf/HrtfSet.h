#pragma once
// A measured set of head-related impulse responses as a data set holds it: for each measured direction
// one response per ear, all of one length and one sample rate, and the diffuse-field equaliser that
// belongs to every response of both ears (one filter; applying it once to each ear's sum of directions
// equals applying it to every response). The built-in set is read from the embedded files
// (resources/hrir); a SOFA file fills the same structure. Plain data: made and read on any thread
// outside the audio thread, shared read-only once made.

#include <juce_core/juce_core.h>
#include <juce_opengl/juce_opengl.h> // juce::Vector3D

#include <optional>
#include <vector>

namespace brisel
{

struct HrtfSet
{
    /** The rate of every response and of the equaliser, in Hz (> 0). */
    double sampleRate = 0.0;
    /** The measured directions, unit vectors in the scene's axes (+x right, +y front, +z up). */
    std::vector<juce::Vector3D<double>> directions;
    /** The left- and right-ear responses, one per direction in the same order, all of one length. */
    std::vector<std::vector<float>> left, right;
    /** The diffuse-field equaliser at sampleRate, minimum phase; {1} for a set heard unequalised. */
    std::vector<float> equaliser{1.0f};

    std::size_t numMeasurements() const noexcept { return directions.size(); }
    /** Samples of every response (0 for an empty set). */
    int numTaps() const noexcept { return left.empty() ? 0 : static_cast<int>(left.front().size()); }
};

/** Why a set cannot be rendered, or an empty string when it can: a usable set has a rate of 8 kHz to
    768 kHz, at least four directions that are not all in one plane through the listener, two finite
    responses of one length (1 to 65536 samples) per direction, and a finite, non-empty equaliser. */
juce::String findProblem(const HrtfSet& set);

/** The built-in set: the MIT KEMAR measurements (710 directions, 512 samples at 44.1 kHz) and their
    diffuse-field equaliser, read from the embedded files "full-set-responses.wav",
    "full-set-directions.csv" and "diffuse-field-equaliser.wav". Empty, after one debug log line, when
    they cannot be read or findProblem rejects them. Allocates; not for the audio thread. */
std::optional<HrtfSet> readEmbeddedHrtfSet();

} // namespace brisel
