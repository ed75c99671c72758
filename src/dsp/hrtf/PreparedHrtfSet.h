#pragma once
// A measured set made ready for rendering at one processing rate. Every response is split into its
// arrival time (a number of samples that need not be whole) and the response moved forward by it, so
// that the responses of neighbouring directions line up and can be mixed without cancelling each other
// (HrtfAlignment.h says how the times are chosen); the renderer delays the mix again by the mixed time,
// sample by sample, so a moving source changes its interaural time difference smoothly. Mixing
// time-aligned responses with the delay applied apart follows J.-M. Jot, V. Larcher and O. Warusfel,
// "Digital signal processing issues in the context of binaural and transaural stereophony", AES 98th
// Convention, 1995, paper 3980. Each response is resampled to the processing rate with a band-limited
// (windowed-sinc) interpolator that also does the move, so at a measured direction the rendered pair is
// the measured one. The equaliser, minimum phase, is made again at the processing rate from its
// magnitude.
//
// Near the listener a source blends into a centred in-head image: the same signal in both ears, filtered
// so that the set's equaliser makes it flat (the inverse of the equaliser, minimum phase), with both
// ears at the set's mean delay. The blend ends at radius inHeadRadius; beyond it the sound is direct.
//
// Made off the audio thread (the constructor allocates and takes a fraction of a second); immutable
// afterwards, so one object is shared read-only by every renderer at its rate (HrtfSetCache). select,
// mixResponse and the getters may run on the audio thread: no allocation, no locks.

#include "dsp/hrtf/HrtfSet.h"
#include "dsp/hrtf/HrtfTriangulation.h"

#include <array>
#include <vector>

namespace brisel
{

/** Radius, in scene units, up to which a source blends into the centred in-head image: fully centred at
    0, fully direct from here on. */
inline constexpr double inHeadRadius = 0.5;

/** What one source hears at one position: the measured responses to mix, the share of the in-head
    image, and the delay of each ear. Weights sum to 1 with centreWeight. */
struct HrtfSelection
{
    std::array<int, 3> measurements{};
    std::array<float, 3> weights{};
    float centreWeight = 0.0f;
    /** Ear 0 left, 1 right: delay of the mixed aligned response, in samples at the processing rate. */
    std::array<double, 2> delaySamples{};
};

class PreparedHrtfSet
{
public:
    static constexpr int numEars = 2;

    /** sampleRate: the processing rate in Hz, 8 kHz to 768 kHz. Throws std::invalid_argument when
        findProblem rejects the set or the rate is out of range. */
    PreparedHrtfSet(const HrtfSet& set, double sampleRate);

    double getSampleRate() const noexcept { return sampleRate; }
    int getNumMeasurements() const noexcept { return numMeasurements; }
    /** Samples of every aligned response at the processing rate. */
    int getResponseLength() const noexcept { return responseLength; }
    /** The largest delay a selection can hold, in samples at the processing rate. */
    double getMaxDelaySamples() const noexcept { return maxDelay; }
    /** The set's equaliser at the processing rate; the renderer applies it once to each ear's sum. */
    const std::vector<float>& getEqualiser() const noexcept { return equaliser; }
    const HrtfTriangulation& getTriangulation() const noexcept { return triangulation; }

    /** A measured direction (unit vector, scene axes) and one ear's delay there, in samples. */
    const juce::Vector3D<double>& getDirection(int measurement) const noexcept;
    double getDelaySamples(int measurement, int ear) const noexcept;

    /** Where a source at `position` (scene units, relative to the listener's head) is heard. hint: the
        triangle to start the search at, updated (see HrtfTriangulation::weightsFor). */
    HrtfSelection select(const juce::Vector3D<double>& position, int& hint) const noexcept;

    /** One ear's aligned response for a selection: getResponseLength() samples written to out. */
    void mixResponse(const HrtfSelection& selection, int ear, float* out) const noexcept;

    /** The pair of complete impulse responses a static source in this direction (any length above 0,
        heard as direct) gets, ear 0 left and 1 right, each the aligned mix delayed by its delay with the
        renderer's fractional delay, then convolved with the equaliser when `equalised`. Allocates: not
        for the audio thread. */
    std::array<std::vector<float>, 2> impulseResponsesFor(const juce::Vector3D<double>& direction,
                                                          bool equalised) const;

    /** Heap bytes held. */
    std::size_t getMemoryBytes() const noexcept;

private:
    const float* alignedResponse(int measurement, int ear) const noexcept;

    double sampleRate = 0.0;
    int numMeasurements = 0;
    int responseLength = 0;
    double maxDelay = 0.0;
    double centreDelay = 0.0;
    std::vector<juce::Vector3D<double>> directions;
    std::vector<float> aligned; // [measurement][ear][sample]
    std::vector<double> delays; // [measurement][ear], samples at sampleRate
    std::vector<float> centre;  // the in-head image's response, both ears
    std::vector<float> equaliser;
    HrtfTriangulation triangulation;
};

} // namespace brisel
