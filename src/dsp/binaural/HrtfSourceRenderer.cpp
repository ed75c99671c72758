/*
 * Each call looks up every source's direction, and only when the selection differs from the
 * previous call's are its two ear responses mixed and handed to the cross-fading convolver. The
 * input is written once to the source's delay line and read per ear, gliding from the previous
 * call's delay to this one's. The delayed streams are convolved into two ear sums, each equalised
 * on its own. startsAtTargets, set by construction and reset, makes the next call skip both glide
 * and fade.
 */
#include "dsp/binaural/HrtfSourceRenderer.h"

#include <algorithm>

namespace brisel
{
namespace
{
// A block of 16 samples still gets partitions of 32.
constexpr int smallestPartition = 32;

// The delays are not compared: a change only in delaySamples keeps the responses, while the delay
// lines glide on their own.
bool operator==(const HrtfSelection& a, const HrtfSelection& b) noexcept
{
    return a.measurements == b.measurements && a.weights == b.weights && a.centreWeight == b.centreWeight;
}
} // namespace

struct HrtfSourceRenderer::Source
{
    FractionalDelayLine line;
    int triangleHint = 0;
    HrtfSelection selection;              // for the last call's position
    std::array<double, numEars> delays{}; // the delays the last call ended at, in samples
};

HrtfSourceRenderer::HrtfSourceRenderer(std::shared_ptr<const PreparedHrtfSet> setToUse, int sourceCount,
                                       int maximumBlockSize)
    : set(std::move(setToUse)), numSources(sourceCount), sources(static_cast<std::size_t>(sourceCount))
{
    const auto responseLength = set->getResponseLength();
    const auto partition = partitionSizeFor(maximumBlockSize, responseLength);
    // Stream 2 s + e is summed into output (2 s + e) % 2 = e, so every source's left stream lands
    // in ear 0 and its right stream in ear 1.
    convolver.prepare(numEars * numSources, numEars, responseLength, partition);
    for (auto& equaliser : equalisers)
        equaliser.prepare({set->getEqualiser()}, 1, 1, maximumBlockSize);
    for (auto& source : sources)
        source.line.prepare(set->getMaxDelaySamples() + 1.0, maximumBlockSize);
    streamBuffer.setSize(numEars * numSources, maximumBlockSize);
    earBuffer.setSize(numEars, maximumBlockSize);
    responseScratch.assign(static_cast<std::size_t>(responseLength), 0.0f);
}

HrtfSourceRenderer::~HrtfSourceRenderer() = default;

int HrtfSourceRenderer::partitionSizeFor(int maximumBlockSize, int responseLength)
{
    // A block of 512 with 200-sample responses gives 256; a block of 100 gives 128.
    const auto longest = juce::nextPowerOfTwo(responseLength);
    return juce::jlimit(smallestPartition, std::max(smallestPartition, longest),
                        juce::nextPowerOfTwo(maximumBlockSize));
}

void HrtfSourceRenderer::reset() noexcept
{
    convolver.reset();
    for (auto& equaliser : equalisers)
        equaliser.reset();
    for (auto& source : sources)
        source.line.reset();
    startsAtTargets = true;
}

void HrtfSourceRenderer::render(const float* const* inputs, const juce::Vector3D<double>* positions,
                                float* const* ears, int numSamples) noexcept
{
    for (int s = 0; s < numSources; ++s)
    {
        auto& source = sources[std::size_t(s)];
        const auto selection = set->select(positions[s], source.triangleHint);
        // Unchanged selections skip the mix, so a still source costs no new response spectra.
        if (startsAtTargets || !(selection == source.selection))
            for (int ear = 0; ear < numEars; ++ear)
            {
                set->mixResponse(selection, ear, responseScratch.data());
                convolver.setResponse(numEars * s + ear, responseScratch.data());
            }
        source.selection = selection;

        source.line.write(inputs[s], numSamples);
        for (int ear = 0; ear < numEars; ++ear)
        {
            auto& delay = source.delays[std::size_t(ear)];
            const auto target = selection.delaySamples[std::size_t(ear)];
            source.line.read(streamBuffer.getWritePointer(numEars * s + ear), numSamples,
                             startsAtTargets ? target : delay, target);
            delay = target;
        }
    }
    // setResponse left the new responses pending; the convolver's reset makes them active at once,
    // so this call hears them without a fade.
    if (startsAtTargets)
        convolver.reset(); // the new responses from the first sample, no fade
    startsAtTargets = false;

    convolver.process(streamBuffer.getArrayOfReadPointers(), earBuffer.getArrayOfWritePointers(), numSamples);
    for (int ear = 0; ear < numEars; ++ear)
    {
        const float* in = earBuffer.getReadPointer(ear);
        equalisers[std::size_t(ear)].process(&in, ears + ear, numSamples);
    }
}

std::size_t HrtfSourceRenderer::getWorkingMemoryBytes() const noexcept
{
    std::size_t bytes = convolver.getWorkingMemoryBytes() + responseScratch.capacity() * sizeof(float);
    for (const auto& equaliser : equalisers)
        bytes += equaliser.getWorkingMemoryBytes();
    for (const auto* b : {&streamBuffer, &earBuffer})
        bytes += std::size_t(b->getNumChannels()) * std::size_t(b->getNumSamples()) * sizeof(float);
    for (const auto& source : sources)
        bytes += sizeof(Source) + source.line.getMemoryBytes();
    return bytes;
}

} // namespace brisel
