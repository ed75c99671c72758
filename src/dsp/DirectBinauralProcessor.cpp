/*
 * Renders every input channel as a source at its own position, through the shared prepared set's
 * head-related responses, into the left and right ear. processBlock reads the positions once per
 * host block and renders the block in pieces no longer than the prepared size. For each piece,
 * updateSources glides each heard position and picks its responses, gain and delay. render then
 * passes each source through distance gain and shelf, a per-ear fractional delay, the crossfading
 * convolver that sums per ear, and one equaliser per ear. reset sets startsAtTargets, so the next
 * update jumps to the targets instead of gliding, and nothing renders until prepareToPlay has
 * found a set.
 */
#include "dsp/DirectBinauralProcessor.h"

#include "dsp/HrtfSetCache.h"
#include "dsp/SceneGeometry.h"
#include "layouts/ChannelConfig.h"

#include <algorithm>
#include <cmath>

namespace brisel
{
namespace
{
// Ramp time for distance-gain changes, given to each source's smoothed gain in prepareToPlay.
constexpr double gainRampSeconds = 0.05;
// Lower bound for the partition size that both the crossfading convolver and the equalisers are
// prepared with; see partitionSizeFor.
constexpr int smallestPartition = 32;
constexpr std::size_t numBiquadCoefficients = 5; // b0, b1, b2, a1, a2 after normalisation

/** Zeroes denormal-sized values, and non-finite ones so that one bad input sample does not silence
    the source for good. */
float flushed(float value) noexcept
{
    // Applied to the shelf state after each block, so a NaN that reaches the filter is dropped at
    // the next block instead of circulating.
    return std::isfinite(value) && std::abs(value) > 1e-8f ? value : 0.0f;
}

// Decides whether a source's responses are reloaded. The delays are left out, since render reads
// them from the current selection on every piece anyway.
bool operator==(const HrtfSelection& a, const HrtfSelection& b) noexcept
{
    return a.measurements == b.measurements && a.weights == b.weights && a.centreWeight == b.centreWeight;
}
} // namespace

struct DirectBinauralProcessor::Source
{
    // Holds a pointer to the provider's distance record, so the record must outlive the source.
    explicit Source(const DistanceAttParam<float>& distanceRecord) : record(&distanceRecord) {}

    /** The record's shelf, copied under its lock (five values: as cheap as comparing them). */
    void copyShelf() noexcept
    {
        const juce::SpinLock::ScopedLockType lock(record->lock);
        const auto* source = record->coefficients.get();
        // A record without coefficients, or with a count other than five, leaves the previous
        // shelf in place; before the first copy that is the pass-through 1, 0, 0, 0, 0.
        if (source != nullptr && source->coefficients.size() == static_cast<int>(numBiquadCoefficients))
            std::copy(source->coefficients.begin(), source->coefficients.end(), shelf.begin());
    }

    /** Distance gain and shelf, in place, as the cube path applies them to each of its channels. */
    void applyDistance(float* samples, int numSamples) noexcept
    {
        // While a ramp runs, each sample takes the next smoothed value; once it has settled, one
        // vector multiply by the target covers the block.
        if (gain.isSmoothing())
            for (int i = 0; i < numSamples; ++i)
                samples[i] *= gain.getNextValue();
        else
            juce::FloatVectorOperations::multiply(samples, gain.getTargetValue(), numSamples);

        // Transposed direct form II, as juce::dsp::IIR::Filter, with the states flushed after the block.
        const auto [b0, b1, b2, a1, a2] = shelf;
        auto s1 = shelfState[0], s2 = shelfState[1];
        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            // Each output is x times b0 plus the first state; the states then carry this sample's
            // x and y into the next two outputs, with a1 and a2 entering negated.
            const auto y = x * b0 + s1;
            samples[i] = y;
            s1 = x * b1 - y * a1 + s2;
            s2 = x * b2 - y * a2;
        }
        shelfState = {flushed(s1), flushed(s2)};
    }

    const DistanceAttParam<float>* record;
    juce::SmoothedValue<float> gain{1.0f};
    std::array<float, numBiquadCoefficients> shelf{1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 2> shelfState{};
    juce::Vector3D<double> heard; // where the source is heard at the end of the last call
    bool hasPosition = false;     // whether the position list holds this source
    int triangleHint = 0;
    HrtfSelection selection;              // for `heard`
    std::array<double, numEars> delays{}; // the delays the last call ended at, in samples
    FractionalDelayLine line;
};

// The source count is clamped to 1 through scene::maxNumSources; records.at throws when the
// provider holds fewer distance records than sources.
DirectBinauralProcessor::DirectBinauralProcessor(const IProcessorStateProvider& stateProvider,
                                                 int sourceCount)
    : provider(stateProvider), numSources(std::clamp(sourceCount, 1, static_cast<int>(scene::maxNumSources)))
{
    const auto& records = provider.getDistanceAttenuationParams();
    for (int s = 0; s < numSources; ++s)
        sources.push_back(std::make_unique<Source>(records.at(std::size_t(s))));
    // Reserved at the scene maximum, so that readSourcePositions, which clears and refills it on
    // the audio thread, does not grow it for up to that many positions.
    positions.reserve(scene::maxNumSources);
}

DirectBinauralProcessor::~DirectBinauralProcessor() = default;

// Example: responses of 200 samples with blocks of 480 give 256 and 512, so the partition is 256;
// blocks of 16 give 16, which is raised to 32.
int DirectBinauralProcessor::partitionSizeFor(int maximumBlockSize) const noexcept
{
    // One partition per host block; never longer than the responses need.
    const auto longest = juce::nextPowerOfTwo(hrtfSet->getResponseLength());
    return juce::jlimit(smallestPartition, std::max(smallestPartition, longest),
                        juce::nextPowerOfTwo(maximumBlockSize));
}

void DirectBinauralProcessor::prepareToPlay(double newSampleRate, int maximumBlockSize)
{
    // Cleared first, so any early return below leaves processBlock writing silence rather than
    // rendering with stale sizes.
    isRendering = false;
    setLatencySamples(0);
    // The negated comparison also rejects a NaN rate.
    if (!(newSampleRate > 0.0) || maximumBlockSize <= 0)
        return;

    hrtfSet = hrtfsetcache::getBuiltIn(newSampleRate);
    if (hrtfSet == nullptr)
    {
        juce::Logger::outputDebugString("DirectBinauralProcessor: no measured set; the output stays silent");
        return;
    }

    sampleRate = newSampleRate;
    preparedBlockSize = maximumBlockSize;
    const auto partition = partitionSizeFor(maximumBlockSize);
    const auto responseLength = hrtfSet->getResponseLength();
    // One convolver input per source and ear, at channel 2 s + e as in streamBuffer, summed into
    // the two ear outputs.
    convolver.prepare(numEars * numSources, numEars, responseLength, partition);
    // Each ear gets its own one-in, one-out convolver with the set's equaliser response, so the
    // two ears keep separate histories.
    for (auto& equaliser : equalisers)
        equaliser.prepare({hrtfSet->getEqualiser()}, 1, 1, partition);
    for (auto& source : sources)
    {
        source->line.prepare(hrtfSet->getMaxDelaySamples() + 1.0, maximumBlockSize);
        source->gain.reset(sampleRate, gainRampSeconds);
    }
    streamBuffer.setSize(numEars * numSources, maximumBlockSize);
    earBuffer.setSize(numEars, maximumBlockSize);
    sourceBuffer.setSize(1, maximumBlockSize);
    responseScratch.assign(std::size_t(responseLength), 0.0f);

    // Set before calling reset, which returns early while not rendering, so that the reset below
    // actually runs.
    isRendering = true;
    reset();
}

void DirectBinauralProcessor::releaseResources()
{
    // Clears state only: the set, the buffers and isRendering stay, so a later processBlock
    // renders without a new prepareToPlay.
    reset();
}

void DirectBinauralProcessor::reset()
{
    if (!isRendering)
        return;
    convolver.reset();
    for (auto& equaliser : equalisers)
        equaliser.reset();
    for (auto& source : sources)
    {
        source->line.reset();
        source->shelfState = {};
    }
    // Makes the next updateSources place every source at its target, with its gain and delay
    // already there.
    startsAtTargets = true;
}

void DirectBinauralProcessor::readSourcePositions() noexcept
{
    positions.clear();
    provider.getSourceGroupPositionListRealtime(positions);
}

void DirectBinauralProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // With fewer than two channels there is nowhere to put both ears, so the block is cleared.
    if (!isRendering || buffer.getNumChannels() < numEars)
    {
        buffer.clear();
        return;
    }

    // Read once per host block, so every piece below glides towards the same targets; a
    // 1000-sample block prepared for 512 renders 512 samples, then 488.
    readSourcePositions();

    // A host block longer than announced is rendered in prepared-size pieces rather than overrunning.
    for (int start = 0; start < buffer.getNumSamples(); start += preparedBlockSize)
        render(buffer, start, std::min(preparedBlockSize, buffer.getNumSamples() - start));

    // Cleared only after every piece has run, because channels from 2 up are the later sources'
    // inputs, which each piece reads.
    for (int channel = numEars; channel < buffer.getNumChannels(); ++channel)
        buffer.clear(channel, 0, buffer.getNumSamples());
}

void DirectBinauralProcessor::updateSources(int numSamples) noexcept
{
    // The largest move allowed in this piece: at 48 kHz, a 480-sample piece allows 40 × 480 /
    // 48000 = 0.4 scene units.
    const auto glide = maxGlideSpeed * numSamples / sampleRate;
    for (int s = 0; s < numSources; ++s)
    {
        auto& source = *sources[std::size_t(s)];
        // A source beyond the end of the position list keeps its last heard position and is
        // rendered from silence.
        source.hasPosition = static_cast<std::size_t>(s) < positions.size();
        if (source.hasPosition)
        {
            const auto target = positions[std::size_t(s)];
            const auto toTarget = target - source.heard;
            const auto distance = std::sqrt(toTarget.lengthSquared());
            // Steps straight towards the target by the glide distance, or lands on it when closer
            // than that or when starting at targets; a zero distance therefore never divides.
            source.heard =
                startsAtTargets || distance <= glide ? target : source.heard + toTarget * (glide / distance);
        }

        const auto selection = hrtfSet->select(source.heard, source.triangleHint);
        // Responses are mixed and loaded only when the selection changes, or for every source at a
        // start.
        if (startsAtTargets || !(selection == source.selection))
            for (int ear = 0; ear < numEars; ++ear)
            {
                hrtfSet->mixResponse(selection, ear, responseScratch.data());
                convolver.setResponse(numEars * s + ear, responseScratch.data());
            }
        source.selection = selection;

        // Read with a relaxed atomic load. At a start the gain is taken at once and the delays
        // jump to the selection's; otherwise the smoothed gain ramps to the new value over
        // gainRampSeconds.
        const auto gain = source.record->gain.load(std::memory_order_relaxed);
        if (startsAtTargets)
        {
            source.gain.setCurrentAndTargetValue(gain);
            for (int ear = 0; ear < numEars; ++ear)
                source.delays[std::size_t(ear)] = selection.delaySamples[std::size_t(ear)];
        }
        else
        {
            source.gain.setTargetValue(gain);
        }
        // Copied on every piece, so shelf changes take effect without a ramp.
        source.copyShelf();
    }

    if (startsAtTargets)
        convolver.reset(); // the new responses from the first sample, no fade
    startsAtTargets = false;
}

void DirectBinauralProcessor::render(juce::AudioBuffer<float>& buffer, int startSample,
                                     int numSamples) noexcept
{
    updateSources(numSamples);

    for (int s = 0; s < numSources; ++s)
    {
        auto& source = *sources[std::size_t(s)];
        auto* samples = sourceBuffer.getWritePointer(0);
        // Input channel s feeds source s only when the source has a position and the buffer has
        // that channel; otherwise the source is fed zeros.
        if (source.hasPosition && s < buffer.getNumChannels())
            juce::FloatVectorOperations::copy(samples, buffer.getReadPointer(s, startSample), numSamples);
        else
            juce::FloatVectorOperations::clear(samples, numSamples);

        source.applyDistance(samples, numSamples);
        source.line.write(samples, numSamples);
        for (int ear = 0; ear < numEars; ++ear)
        {
            auto& delay = source.delays[std::size_t(ear)];
            const auto target = source.selection.delaySamples[std::size_t(ear)];
            // Storing the target afterwards makes it the starting delay of the next piece, so
            // consecutive pieces join without a jump.
            source.line.read(streamBuffer.getWritePointer(numEars * s + ear), numSamples, delay, target);
            delay = target;
        }
    }

    convolver.process(streamBuffer.getArrayOfReadPointers(), earBuffer.getArrayOfWritePointers(), numSamples);

    // The ears are written into channels 0 and 1 only after every source has copied its input, so
    // sources 0 and 1 are read before they are overwritten.
    for (int ear = 0; ear < numEars; ++ear)
    {
        const float* in = earBuffer.getReadPointer(ear);
        float* out = buffer.getWritePointer(ear, startSample);
        equalisers[std::size_t(ear)].process(&in, &out, numSamples);
    }
}

bool DirectBinauralProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto inputs = layouts.getMainInputChannels();
    // Accepts any input count up to the scene maximum, whatever numSources this node was built
    // with.
    return inputs >= 1 && inputs <= static_cast<int>(scene::maxNumSources) &&
           layouts.getMainOutputChannels() == numEars;
}

std::size_t DirectBinauralProcessor::getWorkingMemoryBytes() const noexcept
{
    // The scratch vector is counted by capacity. Each buffer counts channels × samples ×
    // sizeof(float), so 4 sources at 512 samples give 8 × 512 floats for streamBuffer.
    std::size_t bytes = convolver.getWorkingMemoryBytes() + responseScratch.capacity() * sizeof(float);
    for (const auto& equaliser : equalisers)
        bytes += equaliser.getWorkingMemoryBytes();
    for (const auto* b : {&streamBuffer, &earBuffer, &sourceBuffer})
        bytes += std::size_t(b->getNumChannels()) * std::size_t(b->getNumSamples()) * sizeof(float);
    for (const auto& source : sources)
        bytes += sizeof(Source) + source->line.getMemoryBytes();
    return bytes;
}

} // namespace brisel
