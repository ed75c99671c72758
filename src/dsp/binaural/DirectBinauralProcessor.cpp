/*
 * Renders up to scene::maxNumSources mono sources straight to two ears through an
 * HrtfSourceRenderer, with no cube stage. Each processBlock reads the source positions once and
 * renders in pieces no longer than the prepared block. For each piece, every source glides towards
 * its position at a limited speed, the head follower turns it into the listener's frame, and the
 * source's distance gain and shelf are applied. A renderer for a new personal set is built on the
 * message thread, posted through the handover and cross-faded in linearly by the audio thread.
 * After prepareToPlay or reset, the first piece jumps straight to the targets instead of gliding.
 */
#include "dsp/binaural/DirectBinauralProcessor.h"

#include "dsp/hrtf/HrtfSetCache.h"
#include "shared/FlushedState.h"
#include "shared/SceneGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brisel
{
namespace
{
// Distance gain changes ramp over this time; at 48 kHz that is 2400 samples.
constexpr double gainRampSeconds = 0.05;
constexpr std::size_t numBiquadCoefficients = 5; // b0, b1, b2, a1, a2 after normalisation
} // namespace

/** One source's distance gain and shelf, as the cube path applies them to each of its channels, and the
    position it glides along. */
struct DirectBinauralProcessor::Source
{
    // Only a pointer to the provider's record is kept, so the record must outlive the source.
    explicit Source(const DistanceAttParam<float>& distanceRecord) : record(&distanceRecord) {}

    /** The record's shelf, copied under its lock (five values: as cheap as comparing them). */
    void copyShelf() noexcept
    {
        const juce::SpinLock::ScopedLockType lock(record->lock);
        const auto* source = record->coefficients.get();
        // When the record holds no filter or one of another size, the last shelf copied stays in
        // use. Until a valid one arrives, that is the pass-through {1, 0, 0, 0, 0}.
        if (source != nullptr && source->coefficients.size() == static_cast<int>(numBiquadCoefficients))
            std::copy(source->coefficients.begin(), source->coefficients.end(), shelf.begin());
    }

    void applyDistance(float* samples, int numSamples) noexcept
    {
        // Per-sample values are used only while ramping; otherwise one vector multiply by the
        // target.
        if (gain.isSmoothing())
            for (int i = 0; i < numSamples; ++i)
                samples[i] *= gain.getNextValue();
        else
            juce::FloatVectorOperations::multiply(samples, gain.getTargetValue(), numSamples);

        // Transposed direct form II, as juce::dsp::IIR::Filter, with the states flushed after the block.
        const auto [b0, b1, b2, a1, a2] = shelf;
        // The two filter states are carried in locals and stored once after the loop.
        auto s1 = shelfState[0], s2 = shelfState[1];
        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            const auto y = x * b0 + s1;
            samples[i] = y;
            s1 = x * b1 - y * a1 + s2;
            s2 = x * b2 - y * a2;
        }
        shelfState = {flushed(s1), flushed(s2)};
    }

    const DistanceAttParam<float>* record;
    // Starts at unity until the first updateSources sets it.
    juce::SmoothedValue<float> gain{1.0f};
    // b0 = 1 with all other coefficients 0 gives y = x.
    std::array<float, numBiquadCoefficients> shelf{1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 2> shelfState{};
    bool hasPosition = false; // whether the position list holds this source
};

DirectBinauralProcessor::DirectBinauralProcessor(const IProcessorStateProvider& stateProvider,
                                                 int sourceCount)
    : provider(stateProvider), numSources(std::clamp(sourceCount, 1, static_cast<int>(scene::maxNumSources))),
      headFollower(stateProvider), glided(static_cast<std::size_t>(numSources)),
      heard(static_cast<std::size_t>(numSources))
{
    // at() throws when the provider has fewer distance records than sources.
    const auto& records = provider.getDistanceAttenuationParams();
    for (int s = 0; s < numSources; ++s)
        sources.push_back(std::make_unique<Source>(records.at(std::size_t(s))));
    // Room for the most sources the scene allows, so refilling the list on the audio thread need
    // not grow it.
    positions.reserve(scene::maxNumSources);
}

DirectBinauralProcessor::~DirectBinauralProcessor() = default;

std::unique_ptr<HrtfSourceRenderer> DirectBinauralProcessor::makeRenderer() const
{
    // The personal set is preferred. When none is in use, or the cache gives none at this rate,
    // the built-in set is used.
    auto set = personalSet != nullptr ? hrtfsetcache::getPersonal(*personalSet, sampleRate) : nullptr;
    if (set == nullptr)
        set = hrtfsetcache::getBuiltIn(sampleRate);
    if (set == nullptr)
    {
        juce::Logger::outputDebugString("DirectBinauralProcessor: no measured set; the output stays silent");
        return nullptr;
    }
    // The renderer is sized for preparedBlockSize, which processBlock never exceeds per render
    // call.
    return std::make_unique<HrtfSourceRenderer>(std::move(set), numSources, preparedBlockSize);
}

void DirectBinauralProcessor::prepareToPlay(double newSampleRate, int maximumBlockSize)
{
    // Pending and running renderers are dropped before the arguments are checked. Invalid
    // arguments or a missing set therefore leave renderer null, and processBlock outputs silence.
    handover.clear();
    incoming.reset();
    renderer.reset();
    sampleRate = 0.0;
    setLatencySamples(0);
    if (!(newSampleRate > 0.0) || maximumBlockSize <= 0)
        return;

    sampleRate = newSampleRate;
    preparedBlockSize = maximumBlockSize;
    renderer = makeRenderer();
    if (renderer == nullptr)
        return;

    // Gain ramps are re-timed for the new rate.
    for (auto& source : sources)
        source->gain.reset(sampleRate, gainRampSeconds);
    sourceBuffer.setSize(numSources, maximumBlockSize);
    fadeBuffer.setSize(numEars, maximumBlockSize);
    // Truncated, not rounded: 0.05 · 44100 = 2205 samples. The floor of 1 keeps the division in
    // crossFade defined.
    fadeLength = std::max(1, static_cast<int>(crossFadeSeconds * sampleRate));
    // Also sets startsAtTargets, so the first piece after preparing jumps to positions and gains.
    reset();
}

void DirectBinauralProcessor::releaseResources()
{
    reset();
}

void DirectBinauralProcessor::reset()
{
    if (incoming != nullptr) // the fade ends now
    {
        handover.retire(renderer.release());
        renderer = std::move(incoming);
    }
    if (renderer == nullptr)
        return;
    renderer->reset();
    // Cleared shelf states and startsAtTargets make the next piece start fresh, without an audible
    // glide from the old state.
    for (auto& source : sources)
        source->shelfState = {};
    startsAtTargets = true;
}

void DirectBinauralProcessor::usePersonalSet(std::shared_ptr<const PersonalResponseSet> set)
{
    // The set is stored even while unprepared, so prepareToPlay picks it up.
    personalSet = std::move(set);
    handover.collect();
    if (!(sampleRate > 0.0))
        return; // prepareToPlay takes it
    // If no renderer can be built, nothing is posted and the current one keeps playing.
    if (auto next = makeRenderer())
        handover.post(std::move(next));
}

void DirectBinauralProcessor::readSourcePositions() noexcept
{
    positions.clear();
    provider.getSourceGroupPositionListRealtime(positions);
}

void DirectBinauralProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    if (renderer == nullptr || buffer.getNumChannels() < numEars)
    {
        buffer.clear();
        return;
    }

    // Positions are read once per host block, and every piece glides towards the same targets.
    readSourcePositions();

    // A host block longer than announced is rendered in prepared-size pieces rather than overrunning.
    for (int start = 0; start < buffer.getNumSamples(); start += preparedBlockSize)
        render(buffer, start, std::min(preparedBlockSize, buffer.getNumSamples() - start));

    // Input channels beyond the ears would otherwise pass through to the extra outputs.
    for (int channel = numEars; channel < buffer.getNumChannels(); ++channel)
        buffer.clear(channel, 0, buffer.getNumSamples());
}

void DirectBinauralProcessor::updateSources(int numSamples) noexcept
{
    // The most a source may move in this piece. A speed of 10 per second over 480 samples at 48
    // kHz allows 0.1.
    const auto glide = maxGlideSpeed * numSamples / sampleRate;
    // An infinite turn limit lets the head follower jump straight to the current orientation.
    headFollower.update(startsAtTargets ? std::numeric_limits<double>::infinity()
                                        : maxHeadTurnSpeed * numSamples / sampleRate);
    for (int s = 0; s < numSources; ++s)
    {
        auto& source = *sources[std::size_t(s)];
        auto& place = glided[std::size_t(s)];
        // A source missing from the position list keeps its last glided place, and render feeds it
        // silence.
        source.hasPosition = static_cast<std::size_t>(s) < positions.size();
        if (source.hasPosition)
        {
            const auto target = positions[std::size_t(s)];
            const auto toTarget = target - place;
            const auto distance = std::sqrt(toTarget.lengthSquared());
            // A source within one step lands exactly on its target. This also covers a distance of
            // 0, so the division below never sees zero.
            place = startsAtTargets || distance <= glide ? target : place + toTarget * (glide / distance);
        }
        heard[std::size_t(s)] = headFollower.towardsListener(place);

        // Right after a reset the gain jumps; otherwise it ramps over gainRampSeconds.
        const auto gain = source.record->gain.load(std::memory_order_relaxed);
        if (startsAtTargets)
            source.gain.setCurrentAndTargetValue(gain);
        else
            source.gain.setTargetValue(gain);
        source.copyShelf();
    }
    // Cleared after the first piece, so later pieces of the same block glide.
    startsAtTargets = false;
}

void DirectBinauralProcessor::render(juce::AudioBuffer<float>& buffer, int startSample,
                                     int numSamples) noexcept
{
    updateSources(numSamples);

    for (int s = 0; s < numSources; ++s)
    {
        auto& source = *sources[std::size_t(s)];
        auto* samples = sourceBuffer.getWritePointer(s);
        // A source without a position, or without a host channel, is rendered as silence.
        if (source.hasPosition && s < buffer.getNumChannels())
            juce::FloatVectorOperations::copy(samples, buffer.getReadPointer(s, startSample), numSamples);
        else
            juce::FloatVectorOperations::clear(samples, numSamples);
        // This also runs on silent sources, so their gain ramps and shelf states keep moving.
        source.applyDistance(samples, numSamples);
    }

    // A posted renderer is taken only when no fade is running, and may start in any piece.
    if (incoming == nullptr)
        if (auto* next = handover.take())
        {
            incoming.reset(next);
            fadePosition = 0;
        }

    // Ears 0 and 1 are overwritten only after every source channel has been copied into
    // sourceBuffer, so no input is lost.
    float* ears[] = {buffer.getWritePointer(0, startSample), buffer.getWritePointer(1, startSample)};
    renderer->render(sourceBuffer.getArrayOfReadPointers(), heard.data(), ears, numSamples);
    if (incoming != nullptr)
        crossFade(buffer, startSample, numSamples);
}

void DirectBinauralProcessor::crossFade(juce::AudioBuffer<float>& buffer, int startSample,
                                        int numSamples) noexcept
{
    // The incoming renderer hears the same processed sources and directions, and writes into
    // fadeBuffer.
    incoming->render(sourceBuffer.getArrayOfReadPointers(), heard.data(),
                     fadeBuffer.getArrayOfWritePointers(), numSamples);
    for (int ear = 0; ear < numEars; ++ear)
    {
        auto* out = buffer.getWritePointer(ear, startSample);
        const auto* next = fadeBuffer.getReadPointer(ear);
        for (int i = 0; i < numSamples; ++i)
        {
            // The +1 lets the last faded sample reach 1. With fadeLength 2205, the first sample
            // takes 1/2205 of the new output and sample 2204 takes all of it.
            const auto share = std::min(1.0f, float(fadePosition + i + 1) / float(fadeLength));
            out[i] += share * (next[i] - out[i]);
        }
    }
    fadePosition += numSamples;
    // Once the fade is complete, the old renderer goes to the handover and the new one takes over.
    if (fadePosition >= fadeLength)
    {
        handover.retire(renderer.release());
        renderer = std::move(incoming);
    }
}

bool DirectBinauralProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto inputs = layouts.getMainInputChannels();
    // Accepts 1 to scene::maxNumSources inputs, and exactly two outputs.
    return inputs >= 1 && inputs <= static_cast<int>(scene::maxNumSources) &&
           layouts.getMainOutputChannels() == numEars;
}

std::size_t DirectBinauralProcessor::getWorkingMemoryBytes() const noexcept
{
    std::size_t bytes = renderer != nullptr ? renderer->getWorkingMemoryBytes() : 0;
    // Counts the float samples of both work buffers and the Source objects, on top of the
    // renderer's own figure.
    for (const auto* b : {&sourceBuffer, &fadeBuffer})
        bytes += std::size_t(b->getNumChannels()) * std::size_t(b->getNumSamples()) * sizeof(float);
    bytes += sources.size() * sizeof(Source);
    return bytes;
}

} // namespace brisel
