#include "SinglePanner3D.h"

#include "dsp/panning/HeadFollower.h"
#include "shared/FlushedState.h"

#include <algorithm>
#include <cmath>

namespace brisel
{
namespace
{
constexpr double groupRampSeconds = 0.05;
constexpr double headRampSeconds = HeadFollower::longestTurnSeconds;

double rampSeconds(GainRamp ramp)
{
    return ramp == GainRamp::headMotion ? headRampSeconds : groupRampSeconds;
}

} // namespace

template <typename FloatType>
SinglePanner3D<FloatType>::SinglePanner3D(const DistanceAttParam<FloatType>& distanceParam)
    : param(&distanceParam),
      // A pass-through biquad, overwritten at once with the record's shelf.
      coefficients(new Coefficients(1, 0, 0, 1, 0, 0))
{
    copySourceCoefficients();
    updateGain(); // no ramp length yet: the gains take effect at once
}

template <typename FloatType>
void SinglePanner3D<FloatType>::setPosition(FloatType x, FloatType y, FloatType z, GainRamp ramp)
{
    const juce::Vector3D<FloatType> newPosition{x, y, z};
    const auto moved = newPosition.x != position.x || newPosition.y != position.y || newPosition.z != position.z;
    // Called every block: an unmoved source at an unchanged distance gain keeps its targets without
    // the 24 sines.
    if (!moved && param->gain.load(std::memory_order_relaxed) == distanceGainOfTargets)
        return;
    if (moved && ramp != currentRamp)
        setRamp(ramp);
    position = newPosition;
    updateGain();
}

template <typename FloatType>
void SinglePanner3D<FloatType>::prepare(const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    currentRamp = GainRamp::groupMotion;
    for (auto& gain : gains)
        gain.reset(spec.sampleRate, groupRampSeconds);
    filterStates = {};
}

template <typename FloatType>
void SinglePanner3D<FloatType>::setRamp(GainRamp ramp)
{
    // SmoothedValue takes a new length only with a jump to its target: the gains are put back where
    // they are, so the next target ramps from there.
    const auto numSteps = static_cast<int>(std::floor(rampSeconds(ramp) * sampleRate));
    for (auto& gain : gains)
    {
        const auto current = gain.getCurrentValue();
        gain.reset(numSteps);
        gain.setCurrentAndTargetValue(current);
    }
    currentRamp = ramp;
}

template <typename FloatType>
void SinglePanner3D<FloatType>::reset() noexcept
{
    for (auto& gain : gains)
        gain.setCurrentAndTargetValue(gain.getTargetValue());
    filterStates = {};
}

template <typename FloatType>
void SinglePanner3D<FloatType>::process(const juce::dsp::ProcessContextNonReplacing<FloatType>& context)
{
    if (context.isBypassed)
        return;

    const auto& inputBlock = context.getInputBlock();
    auto& outputBlock = context.getOutputBlock();
    const auto numSamples = outputBlock.getNumSamples();
    const auto numChannels = std::min(outputBlock.getNumChannels(), octacube_defs::numSpeakers);
    const auto* input = inputBlock.getChannelPointer(0);

    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        auto* output = outputBlock.getChannelPointer(channel);
        auto& gain = gains[channel];

        if (!gain.isSmoothing())
        {
            juce::FloatVectorOperations::multiply(output, input, gain.getTargetValue(),
                                                  static_cast<int>(numSamples));
            continue;
        }

        for (size_t i = 0; i < numSamples; ++i)
            output[i] = input[i] * gain.getNextValue();
    }

    copySourceCoefficients();

    filter(outputBlock, numChannels);
}

template <typename FloatType>
FloatType SinglePanner3D<FloatType>::calculateGain(const octacube_defs::SpeakerPos& speaker) const
{
    const auto onCube = getInterSection({position.x, position.y, position.z});
    return getGainForDirection(onCube.x, speaker.x == 1) * getGainForDirection(onCube.y, speaker.y == 1) *
           getGainForDirection(onCube.z, speaker.z == 1) * param->gain.load(std::memory_order_relaxed);
}

template <typename FloatType>
void SinglePanner3D<FloatType>::updateGain()
{
    distanceGainOfTargets = param->gain.load(std::memory_order_relaxed);
    for (size_t channel = 0; channel < octacube_defs::numSpeakers; ++channel)
        gains[channel].setTargetValue(calculateGain(octacube_defs::speakerIndices[channel]));
}

template <typename FloatType>
FloatType SinglePanner3D<FloatType>::getGainForDirection(double coordinate, bool positiveSide)
{
    using octacube_defs::halfEdge;
    // The limit keeps the rounding of a projected corner from giving tiny negative gains.
    const auto t = juce::jlimit(0.0, 1.0, (coordinate + halfEdge) / (2.0 * halfEdge));
    const auto u = positiveSide ? t : 1.0 - t;
    return static_cast<FloatType>(std::sin(u * juce::MathConstants<double>::halfPi));
}

template <typename FloatType>
juce::Vector3D<double> SinglePanner3D<FloatType>::getInterSection(const juce::Vector3D<double>& point)
{
    using octacube_defs::halfEdge;
    const auto largest = std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)});
    if (!(largest > halfEdge))
        return point;
    return point * (halfEdge / largest);
}

template <typename FloatType>
void SinglePanner3D<FloatType>::copySourceCoefficients()
{
    // Copying the five values under the lock is as cheap as comparing them, never allocates, and
    // cannot mistake a new set for an old one that happened to live at the same address.
    const juce::SpinLock::ScopedLockType lock(param->lock);
    const auto* source = param->coefficients.get();
    if (source == nullptr || source->coefficients.size() != static_cast<int>(numBiquadCoefficients))
        return; // the distance shelf is always a biquad

    std::copy(source->coefficients.begin(), source->coefficients.end(), coefficients->coefficients.begin());
}

template <typename FloatType>
void SinglePanner3D<FloatType>::filter(juce::dsp::AudioBlock<FloatType>& block, size_t numChannels) noexcept
{
    // Transposed direct form II, as juce::dsp::IIR::Filter, with the states kept here so that they can
    // be flushed. The channels advance sample by sample together: their recursions are independent,
    // so the processor works on several at once instead of waiting on one.
    const auto* c = coefficients->getRawCoefficients();
    const auto b0 = c[0], b1 = c[1], b2 = c[2], a1 = c[3], a2 = c[4];

    std::array<FloatType*, octacube_defs::numSpeakers> samples{};
    auto s1 = filterStates[0];
    auto s2 = filterStates[1];
    for (size_t channel = 0; channel < numChannels; ++channel)
        samples[channel] = block.getChannelPointer(channel);

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            const auto x = samples[channel][i];
            const auto y = x * b0 + s1[channel];
            samples[channel][i] = y;
            s1[channel] = x * b1 - y * a1 + s2[channel];
            s2[channel] = x * b2 - y * a2;
        }
    }

    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        filterStates[0][channel] = flushed(s1[channel]);
        filterStates[1][channel] = flushed(s2[channel]);
    }
}

template class SinglePanner3D<float>;

} // namespace brisel
