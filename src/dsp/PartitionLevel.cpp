/*
 * One level of a uniformly partitioned frequency-domain convolution from every input to every
 * output, with channels handled in pairs that share one two-signal transform. The constructor
 * transforms each response partition once. For each window, the caller runs beginWindow, then
 * transformInputPair for each input pair. Next it runs sumNewest and sumAhead for each output
 * pair, then inverseOutputPair, and reads that pair through getOutputWindow before the next
 * inverse overwrites the signals. sumAhead builds in nextAhead the older partitions' share of the
 * next window, and beginWindow swaps it into ahead.
 */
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
    // Indexed (output * numInputs + input) * k + partition, matching response().
    responseSpectra = makeSpectra(std::size_t(numOutputs * numInputs) * k, bins);
    std::vector<float> partition(std::size_t(level.hop));
    for (int o = 0; o < numOutputs; ++o)
        for (int i = 0; i < numInputs; ++i)
        {
            // Responses come input-major (i * numOutputs + o), while spectra are stored
            // output-major.
            const auto& samples = responses[std::size_t(i * numOutputs + o)];
            for (int p = 0; p < level.numPartitions; ++p)
            {
                const auto first = std::size_t(level.firstTap + p * level.hop);
                for (std::size_t t = 0; t < partition.size(); ++t)
                    partition[t] = first + t < samples.size() ? samples[first + t] * scale : 0.0f;
                auto& spectrum = responseSpectra[(std::size_t(o * numInputs + i)) * k + std::size_t(p)];
                // Only hop samples go in; the transform zero-pads them to the 2 * hop window.
                fft.forward(partition.data(), nullptr, level.hop, spectrum, nullptr);
            }
        }

    delayLine = makeSpectra(std::size_t(numInputs) * k, bins);
    sums = makeSpectra(std::size_t(numOutputs), bins);
    ahead = makeSpectra(std::size_t(numOutputs), bins);
    nextAhead = makeSpectra(std::size_t(numOutputs), bins);
    // An odd output count leaves the last pair with one output: 3 outputs give 2 pairs.
    const auto numPairs = std::size_t(numOutputs + 1) / 2;
    newestTerms.resize(numPairs * std::size_t(numInputs));
    // Each pair lists partitions 1 to k - 1 for each input; partition 0 is in newestTerms.
    aheadTerms.resize(numPairs * std::size_t(numInputs) * (k - 1));
    listProducts();
}

void PartitionLevel::reset() noexcept
{
    for (auto* spectra : {&delayLine, &sums, &ahead, &nextAhead})
        for (auto& spectrum : *spectra)
            spectrum.clear();
    newest = 0;
    // Relisting is needed because the stored products point at delay-line slots chosen from
    // newest.
    listProducts();
}

const SplitSpectrum& PartitionLevel::response(int input, int output, int partition) const noexcept
{
    return responseSpectra[std::size_t((output * numInputs + input) * level.numPartitions + partition)];
}

void PartitionLevel::beginWindow() noexcept
{
    // Each input's k spectra form a ring; advancing newest overwrites the oldest window.
    newest = (newest + 1) % level.numPartitions;
    // The older partitions' sums made during the last window become this window's starting point.
    std::swap(ahead, nextAhead);
    listProducts();
}

void PartitionLevel::transformInputPair(int pair, const float* a, const float* b, int numValid) noexcept
{
    const auto first = 2 * pair;
    const auto hasSecond = first + 1 < numInputs;
    // Each input's ring is contiguous, so input j's newest slot is slots[j * k].
    auto* slots = delayLine.data() + newest;
    const auto k = std::size_t(level.numPartitions);
    fft.forward(a, hasSecond ? b : nullptr, numValid, slots[std::size_t(first) * k],
                hasSecond ? &slots[std::size_t(first + 1) * k] : nullptr);
}

const SplitSpectrum& PartitionLevel::input(int inputIndex, int slot) const noexcept
{
    return delayLine[std::size_t(inputIndex * level.numPartitions + slot)];
}

void PartitionLevel::listProducts() noexcept
{
    const auto numPairs = (numOutputs + 1) / 2;
    const auto aheadPerPair = std::size_t(numInputs * (level.numPartitions - 1));
    for (int pair = 0; pair < numPairs; ++pair)
    {
        // The newest window meets the first partition; relative to the next window, the newest is one
        // partition old.
        listProducts(pair, 0, 1, newestTerms.data() + std::size_t(pair * numInputs));
        listProducts(pair, 1, level.numPartitions, aheadTerms.data() + std::size_t(pair) * aheadPerPair);
    }
}

void PartitionLevel::listProducts(int pair, int firstPartition, int endPartition, SpectrumProduct* list) noexcept
{
    const auto first = 2 * pair;
    const auto hasSecond = numOutputsOf(pair) == 2;
    for (int i = 0; i < numInputs; ++i)
    {
        // Partition p meets the window p - firstPartition older than the newest.
        for (int p = firstPartition, slot = newest; p < endPartition;
             ++p, slot = slot > 0 ? slot - 1 : level.numPartitions - 1)
            *list++ = SpectrumProduct(input(i, slot), response(i, first, p), hasSecond ? &response(i, first + 1, p) : nullptr);
    }
}

void PartitionLevel::sumNewest(int pair, int firstTerm, int endTerm) noexcept
{
    const auto first = std::size_t(2 * pair);
    const auto hasSecond = numOutputsOf(pair) == 2;
    // A pair's terms may be summed in several ranges, but the range starting at 0 must run first,
    // since it resets the sums from ahead.
    if (firstTerm == 0)
        for (std::size_t o = first; o < first + (hasSecond ? 2 : 1); ++o)
            sums[o].copyFrom(ahead[o]);
    multiplyAdd(newestTerms.data() + std::size_t(pair * getNumNewestTerms() + firstTerm), endTerm - firstTerm,
                sums[first], hasSecond ? &sums[first + 1] : nullptr);
}

void PartitionLevel::sumAhead(int pair, int firstTerm, int endTerm) noexcept
{
    const auto first = std::size_t(2 * pair);
    const auto hasSecond = numOutputsOf(pair) == 2;
    // Likewise, the first range clears the next window's sums before adding.
    if (firstTerm == 0)
        for (std::size_t o = first; o < first + (hasSecond ? 2 : 1); ++o)
            nextAhead[o].clear();
    multiplyAdd(aheadTerms.data() + std::size_t(pair * getNumAheadTerms() + firstTerm), endTerm - firstTerm,
                nextAhead[first], hasSecond ? &nextAhead[first + 1] : nullptr);
}

void PartitionLevel::inverseOutputPair(int pair) noexcept
{
    const auto first = 2 * pair;
    // The signals land in the transform's own buffers; a single-output pair passes no second
    // spectrum.
    fft.inverse(sums[std::size_t(first)], first + 1 < numOutputs ? &sums[std::size_t(first + 1)] : nullptr);
}

const float* PartitionLevel::getOutputWindow(int output) const noexcept
{
    // Even outputs read signal A and odd ones signal B, valid only for the pair inverted last.
    return output % 2 == 0 ? fft.getSignalA() : fft.getSignalB();
}

std::size_t PartitionLevel::getWorkingMemoryBytes() const noexcept
{
    // Each spectrum holds real and imaginary float arrays of padded length.
    const auto spectrumBytes = 2 * sizeof(float) * std::size_t(sums.front().getPaddedBins());
    const auto numSpectra = responseSpectra.size() + delayLine.size() + sums.size() + ahead.size() + nextAhead.size();
    return spectrumBytes * numSpectra + 8 * sizeof(float) * std::size_t(fft.getSize()) +
           sizeof(SpectrumProduct) * (newestTerms.size() + aheadTerms.size());
}

} // namespace brisel
