/*
 * Performs zero-latency multi-channel convolution by uniformly partitioned overlap-save. prepare
 * cuts each response into partitions, transforms each partition in a window of twice its size,
 * allocates every buffer and resets; it must run before reset or process, both of which use the
 * transform it creates. process splits each call at partition boundaries. Each part appends the
 * new samples to every input's window, transforms the whole window, and adds its product with
 * partition 0 to the precomputed contribution of older partitions. When a partition fills,
 * finishPartition stores the window's spectrum in a ring, recomputes that contribution once and
 * slides the window.
 */
#include "dsp/MatrixConvolver.h"
#include "dsp/SpectrumArithmetic.h"

#include <algorithm>
#include <cstring>

namespace brisel
{
void MatrixConvolver::prepare(const std::vector<std::vector<float>>& responses, int inputs, int outputs,
                              int partition)
{
    numInputs = inputs;
    numOutputs = outputs;
    partitionSize = partition;
    const auto length = static_cast<int>(responses.front().size());
    // Ceiling division: a 300-sample response in partitions of 128 gives 3, the last holding 44
    // samples followed by zeros.
    numPartitions = (length + partitionSize - 1) / partitionSize;

    const auto windowSize = 2 * partitionSize;
    fft = std::make_unique<RealFft>(std::max(2, windowSize));
    numBins = fft->getNumBins();

    // Each partition of a response, zero-padded to a window and transformed; the inverse transform's
    // scale of windowSize is taken out here, once.
    const auto scale = 1.0f / float(fft->getSize());
    auto padded = RealFft::allocateSamples(fft->getSize());
    responseSpectra.clear();
    for (int i = 0; i < numInputs; ++i)
        for (int o = 0; o < numOutputs; ++o)
        {
            const auto& response = responses[std::size_t(i * numOutputs + o)];
            for (int p = 0; p < numPartitions; ++p)
            {
                std::fill(padded.get(), padded.get() + fft->getSize(), 0.0f);
                const auto first = p * partitionSize;
                const auto count = std::min(partitionSize, length - first);
                for (int t = 0; t < count; ++t)
                    padded[t] = response[std::size_t(first + t)] * scale;
                auto spectrum = RealFft::allocateSpectrum(numBins);
                fft->forward(padded.get(), spectrum.get());
                responseSpectra.push_back(std::move(spectrum));
            }
        }

    inputWindows.clear();
    inputSpectra.clear();
    pastSpectra.clear();
    pastSums.clear();
    for (int i = 0; i < numInputs; ++i)
    {
        inputWindows.push_back(RealFft::allocateSamples(fft->getSize()));
        inputSpectra.push_back(RealFft::allocateSpectrum(numBins));
        // Each input keeps numPartitions - 1 past spectra, and none when the response fits in one
        // partition.
        for (int age = 1; age < numPartitions; ++age)
            pastSpectra.push_back(RealFft::allocateSpectrum(numBins));
    }
    for (int o = 0; o < numOutputs; ++o)
        pastSums.push_back(RealFft::allocateSpectrum(numBins));
    outputSpectrum = RealFft::allocateSpectrum(numBins);
    outputWindow = RealFft::allocateSamples(fft->getSize());

    reset();
}

void MatrixConvolver::reset() noexcept
{
    const auto clearSpectrum = [this](RealFft::Spectrum& s) { std::fill(s.get(), s.get() + numBins, 0.0f); };
    for (auto& window : inputWindows)
        std::fill(window.get(), window.get() + fft->getSize(), 0.0f);
    std::for_each(pastSpectra.begin(), pastSpectra.end(), clearSpectrum);
    std::for_each(pastSums.begin(), pastSums.end(), clearSpectrum);
    newestPast = 0;
    position = 0;
}

// Indexes the [input][output][partition] layout: with 2 outputs and 3 partitions, input 1, output
// 0, partition 2 is (2 + 0) × 3 + 2 = 8.
std::complex<float>* MatrixConvolver::responseSpectrum(int input, int output, int partition) const noexcept
{
    return responseSpectra[std::size_t((input * numOutputs + output) * numPartitions + partition)].get();
}

void MatrixConvolver::process(const float* const* inputs, float* const* outputs, int numSamples) noexcept
{
    for (int done = 0; done < numSamples;)
    {
        // A part never crosses a partition end: with partitions of 128, position 100 and 64
        // samples, the parts are 28 and then 36, with finishPartition between them.
        const auto count = std::min(numSamples - done, partitionSize - position);
        processPartial(inputs, outputs, done, count);
        done += count;
        if (position == partitionSize)
            finishPartition();
    }
}

void MatrixConvolver::processPartial(const float* const* inputs, float* const* outputs, int offset,
                                     int count) noexcept
{
    for (int i = 0; i < numInputs; ++i)
    {
        // New samples go after those already received in the second half; the rest of that half is
        // still zero, so the transform of the partial window is correct for what has arrived.
        std::copy(inputs[i] + offset, inputs[i] + offset + count,
                  inputWindows[std::size_t(i)].get() + partitionSize + position);
        fft->forward(inputWindows[std::size_t(i)].get(), inputSpectra[std::size_t(i)].get());
    }

    for (int o = 0; o < numOutputs; ++o)
    {
        // Starts from the older partitions' sum, which is fixed for the whole partition, so each
        // call adds only the newest window's product with partition 0.
        std::copy(pastSums[std::size_t(o)].get(), pastSums[std::size_t(o)].get() + numBins,
                  outputSpectrum.get());
        for (int i = 0; i < numInputs; ++i)
            spectrum::multiplyAdd(outputSpectrum.get(), inputSpectra[std::size_t(i)].get(),
                                  responseSpectrum(i, o, 0), numBins);

        // Overlap-save: the second half of the window holds the valid samples.
        fft->inverse(outputSpectrum.get(), outputWindow.get());
        // The samples just appended begin at partitionSize + position, which is why position is
        // advanced only after this copy.
        std::copy(outputWindow.get() + partitionSize + position,
                  outputWindow.get() + partitionSize + position + count, outputs[o] + offset);
    }
    position += count;
}

void MatrixConvolver::finishPartition() noexcept
{
    position = 0;
    if (numPartitions > 1)
    {
        // The finished window's spectrum becomes the newest of the past ones.
        newestPast = (newestPast + 1) % (numPartitions - 1);
        for (int i = 0; i < numInputs; ++i)
            std::copy(inputSpectra[std::size_t(i)].get(), inputSpectra[std::size_t(i)].get() + numBins,
                      pastSpectra[std::size_t(i * (numPartitions - 1) + newestPast)].get());

        // What the past windows contribute to the next partition, summed once for all its calls.
        for (int o = 0; o < numOutputs; ++o)
        {
            auto* sum = pastSums[std::size_t(o)].get();
            std::fill(sum, sum + numBins, 0.0f);
            for (int i = 0; i < numInputs; ++i)
                for (int age = 1; age < numPartitions; ++age)
                {
                    // The slot of the window that is age partitions old: with 3 partitions and
                    // newestPast 0, age 1 is slot 0 and age 2 is (0 - 1 + 2) % 2 = 1, each
                    // multiplied by response partition age.
                    const auto slot = (newestPast - (age - 1) + (numPartitions - 1)) % (numPartitions - 1);
                    spectrum::multiplyAdd(sum, pastSpectra[std::size_t(i * (numPartitions - 1) + slot)].get(),
                                          responseSpectrum(i, o, age), numBins);
                }
        }
    }

    // The finished partition becomes the first half of the next window.
    for (auto& window : inputWindows)
    {
        // Zeroing the second half keeps the next partition's partial-window transforms valid.
        std::copy(window.get() + partitionSize, window.get() + 2 * partitionSize, window.get());
        std::fill(window.get() + partitionSize, window.get() + 2 * partitionSize, 0.0f);
    }
}

std::size_t MatrixConvolver::getWorkingMemoryBytes() const noexcept
{
    const auto spectrumBytes = sizeof(std::complex<float>) * std::size_t(numBins);
    const auto windowBytes = sizeof(float) * std::size_t(fft != nullptr ? fft->getSize() : 0);
    // The extra spectrum and window are outputSpectrum and outputWindow; the transform object
    // itself is not counted.
    return spectrumBytes *
               (responseSpectra.size() + inputSpectra.size() + pastSpectra.size() + pastSums.size() + 1) +
           windowBytes * (inputWindows.size() + 1);
}

} // namespace brisel
