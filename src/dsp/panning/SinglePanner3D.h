#pragma once

// Pans one source onto the eight octacube speakers (per-axis sine law, distance gain, 50 ms gain
// ramps, 20 ms when the listener's head turns) and applies the source's distance high-shelf. Owned by
// Panner3D; constructed on the message thread, prepare() and process() on the audio thread.

#include "shared/DistanceAttParam.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_opengl/juce_opengl.h> // juce::Vector3D

#include <array>

namespace brisel
{

namespace octacube_defs
{
/** One cube corner: 1 is the positive side of an axis, 0 the negative side. */
struct SpeakerPos
{
    int x, y, z;
};

inline constexpr size_t numSpeakers = 8;

/** The cube channel order: front-left-bottom, front-right-bottom, rear-left-bottom, rear-right-bottom,
    then the same four at the top. */
inline constexpr std::array<SpeakerPos, numSpeakers> speakerIndices{{
    {0, 1, 0},
    {1, 1, 0},
    {0, 0, 0},
    {1, 0, 0},
    {0, 1, 1},
    {1, 1, 1},
    {0, 0, 1},
    {1, 0, 1},
}};

/** Half the cube's edge, 1/sqrt(3): the corners lie on the unit sphere. */
inline constexpr double halfEdge = 0.5773502691896258;
} // namespace octacube_defs

/** How long the gains take to reach new targets. A head tracker sends a new orientation about every
    10 ms, and a turn of the head must reach the ears within a block and 15 ms: its ramp is shorter than
    the group's 50 ms, and still longer than the tracker's interval so that the gains never stand still
    between two orientations. */
enum class GainRamp
{
    groupMotion, // 50 ms
    headMotion   // 20 ms
};

template <typename FloatType>
class SinglePanner3D
{
public:
    using Coefficients = juce::dsp::IIR::Coefficients<FloatType>;

    /** The record belongs to the state controller and must outlive the panner. */
    explicit SinglePanner3D(const DistanceAttParam<FloatType>& param);

    /** Sets new gain targets; they are reached by a ramp of the given kind from the current gains. A
        ramp under way keeps its length until a new target arrives. */
    void setPosition(FloatType x, FloatType y, FloatType z, GainRamp ramp = GainRamp::groupMotion);

    /** Sets the ramp length, puts the gains at their targets and clears the filter states. */
    void prepare(const juce::dsp::ProcessSpec& spec);

    /** Puts the gains at their targets and clears the filter states: the next block starts where the
        last setPosition put the source, without a ramp. */
    void reset() noexcept;

    /** Input: one channel. Output: the cube channels, up to eight. No allocation, no blocking beyond
        the record's spin lock. */
    void process(const juce::dsp::ProcessContextNonReplacing<FloatType>& context);

    /** The gain of one cube speaker for the stored position, distance gain included. */
    FloatType calculateGain(const octacube_defs::SpeakerPos& speaker) const;

    /** Recomputes the eight gain targets from the stored position and the current distance gain. */
    void updateGain();

    /** The sine law along one axis for a coordinate on the cube, [-halfEdge, halfEdge]. */
    static FloatType getGainForDirection(double coordinate, bool positiveSide);

    /** A point outside the cube moved along its ray onto the cube surface; a point inside unchanged. */
    static juce::Vector3D<double> getInterSection(const juce::Vector3D<double>& point);

private:
    static constexpr size_t numBiquadCoefficients = 5; // b0, b1, b2, a1, a2 after normalisation
    using ChannelValues = std::array<FloatType, octacube_defs::numSpeakers>;

    void setRamp(GainRamp ramp);
    void copySourceCoefficients();
    void filter(juce::dsp::AudioBlock<FloatType>& block, size_t numChannels) noexcept;

    // Kept as given: GCC 12 at -O3 drops a float-to-double round trip of the caller's coordinates when
    // it vectorises this inlined (x and y then keep the caller's double precision).
    juce::Vector3D<FloatType> position;
    FloatType distanceGainOfTargets = 0; // the record's gain when the targets were last computed
    const DistanceAttParam<FloatType>* param;
    std::array<juce::SmoothedValue<FloatType>, octacube_defs::numSpeakers> gains;
    double sampleRate = 48000.0;
    GainRamp currentRamp = GainRamp::groupMotion;
    typename Coefficients::Ptr coefficients;     // own copy of the record's shelf, shared by all channels
    std::array<ChannelValues, 2> filterStates{}; // the two biquad states of every channel

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SinglePanner3D)
};

extern template class SinglePanner3D<float>;

} // namespace brisel
