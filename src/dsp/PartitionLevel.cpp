#include "dsp/PartitionLevel.h"

#include <algorithm>

namespace brisel
{
namespace
{
std::vector<SplitSpectrum> makeSpectra(std::size_t count, int numBins)
{
    std::vector<SplitSpectrum> spectra;
    spectra.reserve(count);
    for (std::size_t n = 0; n < count; ++n)
        spectra.emplace_back(numBins);
    return spectra;
}
} // namespace

PartitionLevel::PartitionLevel(const Responses& responses, int inputs, int outputs,
                               const ConvolutionPlan::Level& levelToUse)
    : level(levelToUse), numInputs(inputs), numOutputs(outputs), fft(2 * levelToUse.hop)
{
    const auto k = std::size_t(level.numPartitions);
    const auto bins = fft.getNumBins();

    // Each partition zero-padded to a window and transformed. The forward transform gives twice a
    // spectrum and the inverse getWindowSize() times a signal, so the products carry 1 / (4 * size).
    const auto scale = 1.0f / float(4 * fft.getSize());
    responseSpectra = makeSpectra(std::size_t(numOutputs * numInputs) * k, bins);
    std::vector<float> partition(std::size_t(level.hop));
    for (int o = 0; o < numOutputs; ++o)
        for (int i = 0; i < numInputs; ++i)
        {
            const auto& samples = responses[std::size_t(i * numOutputs + o)];
            for (int p = 0; p < level.numPartitions; ++p)
            {
                const auto first = std::size_t(level.firstTap + p * level.hop);
                for (std::size_t t = 0; t < partition.size(); ++t)
                    partition[t] = first + t < samples.size() ? samples[first + t] * scale : 0.0f;
                auto& spectrum = responseSpectra[(std::size_t(o * numInputs + i)) * k + std::size_t(p)];
                fft.forward(partition.data(), nullptr, level.hop, spectrum, nullptr);
            }
        }

    delayLine = makeSpectra(std::size_t(numInputs) * k, bins);
    sums = makeSpectra(std::size_t(numOutputs), bins);
    ahead = makeSpectra(std::size_t(numOutputs), bins);
    nextAhead = makeSpectra(std::size_t(numOutputs), bins);
    terms.resize(std::size_t(numInputs) * k);
}

int PartitionLevel::getNumChunks() const noexcept
{
    return sums.front().getPaddedBins() / SplitSpectrum::binsPerChunk;
}

void PartitionLevel::reset() noexcept
{
    for (auto* spectra : {&delayLine, &sums, &ahead, &nextAhead})
        for (auto& spectrum : *spectra)
            spectrum.clear();
    newest = 0;
}

const SplitSpectrum& PartitionLevel::response(int input, int output, int partition) const noexcept
{
    return responseSpectra[std::size_t((output * numInputs + input) * level.numPartitions + partition)];
}

void PartitionLevel::beginWindow() noexcept
{
    newest = (newest + 1) % level.numPartitions;
    std::swap(ahead, nextAhead);
}

void PartitionLevel::transformInputPair(int pair, const float* a, const float* b, int numValid) noexcept
{
    const auto first = 2 * pair;
    const auto hasSecond = first + 1 < numInputs;
    auto* slots = delayLine.data() + newest;
    const auto k = std::size_t(level.numPartitions);
    fft.forward(a, hasSecond ? b : nullptr, numValid, slots[std::size_t(first) * k],
                hasSecond ? &slots[std::size_t(first + 1) * k] : nullptr);
}

const SplitSpectrum& PartitionLevel::input(int inputIndex, int slot) const noexcept
{
    return delayLine[std::size_t(inputIndex * level.numPartitions + slot)];
}

void PartitionLevel::addProducts(int pair, int firstPartition, int endPartition, int slotOfFirst,
                                 std::vector<SplitSpectrum>& target, int firstChunk, int endChunk) noexcept
{
    const auto first = 2 * pair;
    const auto hasSecond = first + 1 < numOutputs;
    std::size_t n = 0;
    for (int i = 0; i < numInputs; ++i)
    {
        const auto* responsesA = &response(i, first, 0);
        const auto* responsesB = hasSecond ? &response(i, first + 1, 0) : nullptr;
        const auto* windows = &input(i, 0);
        // Partition p meets the window p - firstPartition older than the first one.
        for (int p = firstPartition, slot = slotOfFirst; p < endPartition; ++p, slot = slot > 0 ? slot - 1 : level.numPartitions - 1)
            terms[n++] = {windows + slot, responsesA + p, hasSecond ? responsesB + p : nullptr};
    }
    multiplyAdd(terms.data(), int(n), target[std::size_t(first)], hasSecond ? &target[std::size_t(first + 1)] : nullptr,
                firstChunk, endChunk);
}

void PartitionLevel::sumNewest(int pair, int firstChunk, int endChunk) noexcept
{
    for (int o = 2 * pair; o < std::min(numOutputs, 2 * pair + 2); ++o)
        sums[std::size_t(o)].copy(ahead[std::size_t(o)], firstChunk, endChunk);
    addProducts(pair, 0, 1, newest, sums, firstChunk, endChunk);
}

void PartitionLevel::sumAhead(int pair, int firstChunk, int endChunk) noexcept
{
    for (int o = 2 * pair; o < std::min(numOutputs, 2 * pair + 2); ++o)
        nextAhead[std::size_t(o)].clear(firstChunk, endChunk);
    // Relative to the next window, the newest is one partition old.
    addProducts(pair, 1, level.numPartitions, newest, nextAhead, firstChunk, endChunk);
}

void PartitionLevel::inverseOutputPair(int pair) noexcept
{
    const auto first = 2 * pair;
    fft.inverse(sums[std::size_t(first)], first + 1 < numOutputs ? &sums[std::size_t(first + 1)] : nullptr);
}

const float* PartitionLevel::getOutputWindow(int output) const noexcept
{
    return output % 2 == 0 ? fft.getSignalA() : fft.getSignalB();
}

std::size_t PartitionLevel::getWorkingMemoryBytes() const noexcept
{
    const auto spectrumBytes = 2 * sizeof(float) * std::size_t(sums.front().getPaddedBins());
    const auto numSpectra = responseSpectra.size() + delayLine.size() + sums.size() + ahead.size() + nextAhead.size();
    return spectrumBytes * numSpectra + 8 * sizeof(float) * std::size_t(fft.getSize()) +
           sizeof(SpectrumProduct) * terms.size();
}

} // namespace brisel
