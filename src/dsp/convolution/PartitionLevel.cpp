/*
 * One level of uniformly partitioned overlap-save convolution for all inputs and outputs. The
 * constructor transforms every response partition once and packs the outputs two by two into pair
 * spectra. Each input's window spectra live in a ring of slots, and pointer lists pair slots with
 * partitions so a sum is a run of multiply-adds. Per call the caller transforms inputs, then runs
 * sumNewest and inverseOutputPair. When a window ends, sumAhead followed by beginWindow makes that
 * sum the next window's starting point.
 */
#include "dsp/convolution/PartitionLevel.h"

#include <algorithm>

namespace brisel
{
namespace
{
// Reserves first, then builds each spectrum in place with room for numBins bins.
template <typename Spectra>
std::vector<Spectra> makeSpectra(std::size_t count, int numBins)
{
    std::vector<Spectra> spectra;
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
    // k partitions per response, and a ring of k window slots per input.
    const auto k = std::size_t(level.numPartitions);
    const auto bins = fft.getNumBins();

    // Each partition zero-padded to a window and transformed. The forward transform gives twice a
    // spectrum and the inverse getWindowSize() times a signal, so the products carry 1 / (4 * size).
    const auto scale = 1.0f / float(4 * fft.getSize());
    const auto numPairs = std::size_t(getNumOutputPairs());
    // Laid out as [output pair][input][partition]. Output o fills half o % 2 of its pair, so one
    // inverse transform serves two outputs.
    responseSpectra = makeSpectra<SplitSpectrumPair>(numPairs * std::size_t(numInputs) * k, bins);
    std::vector<float> partition(std::size_t(level.hop));
    SplitSpectrum spectrum(bins);
    for (int o = 0; o < numOutputs; ++o)
        for (int i = 0; i < numInputs; ++i)
        {
            const auto& samples = responses[std::size_t(i * numOutputs + o)];
            for (int p = 0; p < level.numPartitions; ++p)
            {
                // With firstTap 256 and hop 128, partition 2 takes response samples 512 to 639;
                // samples past the response's end count as zero.
                const auto first = std::size_t(level.firstTap + p * level.hop);
                for (std::size_t t = 0; t < partition.size(); ++t)
                    partition[t] = first + t < samples.size() ? samples[first + t] * scale : 0.0f;
                fft.forward(partition.data(), nullptr, level.hop, spectrum, nullptr);
                auto& pair = responseSpectra[(std::size_t(o / 2) * std::size_t(numInputs) + std::size_t(i)) * k +
                                             std::size_t(p)];
                for (int bin = 0; bin < bins; ++bin)
                {
                    pair.real(o % 2, bin) = spectrum.real(0, bin);
                    pair.imag(o % 2, bin) = spectrum.imag(0, bin);
                }
            }
        }

    delayLine = makeSpectra<SplitSpectrum>(std::size_t(numInputs) * k, bins);
    sums = makeSpectra<SplitSpectrumPair>(numPairs, bins);
    ahead = makeSpectra<SplitSpectrumPair>(numPairs, bins);
    nextAhead = makeSpectra<SplitSpectrumPair>(numPairs, bins);
    // Each pair lists one product per input for the newest window, and k - 1 per input for what
    // older windows add to the next one.
    newestTerms.resize(numPairs * std::size_t(numInputs));
    aheadTerms.resize(numPairs * std::size_t(numInputs) * (k - 1));
    listProducts();
}

void PartitionLevel::reset() noexcept
{
    for (auto& spectrum : delayLine)
        spectrum.clear();
    for (auto* pairs : {&sums, &ahead, &nextAhead})
        for (auto& pair : *pairs)
            pair.clear();
    newest = 0;
    // The lists point at the slots that newest selects, so they must be rebuilt whenever newest
    // changes.
    listProducts();
}

const SplitSpectrumPair& PartitionLevel::responsesOf(int pair, int inputIndex, int partition) const noexcept
{
    return responseSpectra[std::size_t((pair * numInputs + inputIndex) * level.numPartitions + partition)];
}

void PartitionLevel::beginWindow() noexcept
{
    // The oldest slot becomes the newest, and the next transformInputPair overwrites it.
    newest = (newest + 1) % level.numPartitions;
    // The sum sumAhead just made seeds the next window. The old buffer becomes scratch, which
    // sumAhead clears before reuse, and swapping vectors allocates nothing.
    std::swap(ahead, nextAhead);
    listProducts();
}

void PartitionLevel::transformInputPair(int pair, const float* a, const float* b, int numValid) noexcept
{
    const auto first = 2 * pair;
    const auto hasSecond = first + 1 < numInputs;
    // Input i's current slot is i * k + newest. With an odd number of inputs, the last pair
    // transforms only a.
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
    const auto aheadPerPair = std::size_t(getNumAheadTerms());
    for (int pair = 0; pair < getNumOutputPairs(); ++pair)
    {
        // The newest window meets the first partition; relative to the next window, the newest is one
        // partition old.
        listProducts(pair, 0, 1, newestTerms.data() + std::size_t(pair * numInputs));
        listProducts(pair, 1, level.numPartitions, aheadTerms.data() + std::size_t(pair) * aheadPerPair);
    }
}

void PartitionLevel::listProducts(int pair, int firstPartition, int endPartition, SpectrumProduct* list) noexcept
{
    for (int i = 0; i < numInputs; ++i)
    {
        // Partition p meets the window p - firstPartition older than the newest.
        for (int p = firstPartition, slot = newest; p < endPartition;
             ++p, slot = slot > 0 ? slot - 1 : level.numPartitions - 1)
            *list++ = {input(i, slot).data(), responsesOf(pair, i, p).data()};
    }
}

void PartitionLevel::sumNewest(int pair, int firstTerm, int endTerm) noexcept
{
    auto& sum = sums[std::size_t(pair)];
    // A range starting at term 0 seeds the sum with what earlier windows add. Later ranges
    // continue it, so the terms may be split over several calls.
    if (firstTerm == 0)
        sum.copyFrom(ahead[std::size_t(pair)]);
    multiplyAdd(newestTerms.data() + std::size_t(pair * getNumNewestTerms() + firstTerm), endTerm - firstTerm, sum);
}

void PartitionLevel::sumAhead(int pair, int firstTerm, int endTerm) noexcept
{
    auto& sum = nextAhead[std::size_t(pair)];
    // Term 0 starts the next window's sum from zero.
    if (firstTerm == 0)
        sum.clear();
    multiplyAdd(aheadTerms.data() + std::size_t(pair * getNumAheadTerms() + firstTerm), endTerm - firstTerm, sum);
}

void PartitionLevel::inverseOutputPair(int pair) noexcept
{
    fft.inverse(sums[std::size_t(pair)]);
}

const float* PartitionLevel::getOutputWindow(int output) const noexcept
{
    // Even outputs read signal A and odd ones read signal B, matching the halves filled in the
    // constructor.
    return output % 2 == 0 ? fft.getSignalA() : fft.getSignalB();
}

std::size_t PartitionLevel::getWorkingMemoryBytes() const noexcept
{
    const auto spectrumBytes = sizeof(float) * std::size_t(delayLine.front().getNumChunks() * SplitSpectrum::floatsPerChunk);
    // Each SplitSpectrumPair counts as two spectra.
    const auto numSpectra = delayLine.size() + 2 * (responseSpectra.size() + sums.size() + ahead.size() + nextAhead.size());
    return spectrumBytes * numSpectra + 8 * sizeof(float) * std::size_t(fft.getSize()) +
           sizeof(SpectrumProduct) * (newestTerms.size() + aheadTerms.size());
}

} // namespace brisel
