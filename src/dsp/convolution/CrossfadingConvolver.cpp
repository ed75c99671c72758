/*
 * A zero-latency, uniformly partitioned overlap-save convolution of many streams into fewer
 * outputs. Each stream keeps a window of two partitions. Every piece of a call transforms that
 * window with the samples so far, multiplies it by the response's first partition, and adds a sum
 * of older windows' spectra through the later partitions, rebuilt at each partition boundary. Each
 * stream has two response slots: setResponse fills the one not heard, the next process call fades
 * every output linearly to it, and then it becomes the heard one. prepare must run before any
 * other call.
 */
#include "dsp/convolution/CrossfadingConvolver.h"

#include "dsp/convolution/SpectrumArithmetic.h"

#include <algorithm>
#include <array>

namespace brisel
{
using spectrum::add;
using spectrum::clear;
using spectrum::multiplyAdd;

struct CrossfadingConvolver::Stream
{
    RealFft::Samples window;             // the previous partition, then the current one
    RealFft::Spectrum spectrum;          // of the current window
    std::vector<RealFft::Spectrum> past; // windows of finished partitions, a ring
    // [slot]: the response's partitions one after another, scaled for the inverse transform
    std::array<RealFft::Spectrum, 2> responses;
    // [slot]: what finished partitions add to the current one through that response
    std::array<RealFft::Spectrum, 2> pastSums;
    int active = 0;       // the slot heard now
    bool pending = false; // the other slot holds a response to fade to
};

CrossfadingConvolver::CrossfadingConvolver() = default;
CrossfadingConvolver::~CrossfadingConvolver() = default;

void CrossfadingConvolver::prepare(int streams, int outputs, int length, int partition)
{
    numStreams = streams;
    numOutputs = outputs;
    responseLength = std::max(1, length);
    partitionSize = std::max(1, partition);
    // A 200-sample response in partitions of 64 gives 4 partitions, 128-sample windows and a ring
    // of 3 past spectra.
    numPartitions = (responseLength + partitionSize - 1) / partitionSize;

    fft = std::make_unique<RealFft>(std::max(2, 2 * partitionSize));
    // Spectra kept side by side are stride apart, which is numBins rounded up to a multiple of 8:
    // 257 bins give 264.
    numBins = fft->getNumBins();
    // Spectra kept one after another start on the boundary the transforms were planned for.
    stride = (numBins + 7) / 8 * 8;

    streamStates.clear();
    streamStates.resize(std::size_t(numStreams));
    for (auto& stream : streamStates)
    {
        stream.window = RealFft::allocateSamples(fft->getSize());
        stream.spectrum = RealFft::allocateSpectrum(numBins);
        // A response of one partition keeps no past spectra: sumPast then adds nothing and
        // finishPartition skips the ring.
        for (int age = 1; age < numPartitions; ++age)
            stream.past.push_back(RealFft::allocateSpectrum(numBins));
        for (int slot = 0; slot < 2; ++slot)
        {
            stream.responses[std::size_t(slot)] = RealFft::allocateSpectrum(stride * numPartitions);
            stream.pastSums[std::size_t(slot)] = RealFft::allocateSpectrum(numBins);
        }
    }
    padded = RealFft::allocateSamples(fft->getSize());
    steady = RealFft::allocateSpectrum(stride * numOutputs);
    fromOld = RealFft::allocateSpectrum(stride * numOutputs);
    toNew = RealFft::allocateSpectrum(stride * numOutputs);
    oldWindow = RealFft::allocateSamples(fft->getSize());
    newWindow = RealFft::allocateSamples(fft->getSize());
    reset();
}

void CrossfadingConvolver::reset() noexcept
{
    for (auto& stream : streamStates)
    {
        // A response still pending is taken at once and heard from the next sample with no fade.
        if (stream.pending)
            stream.active = 1 - stream.active;
        stream.pending = false;
        std::fill(stream.window.get(), stream.window.get() + fft->getSize(), 0.0f);
        for (auto& spectrum : stream.past)
            clear(spectrum.get(), numBins);
        for (auto& sum : stream.pastSums)
            clear(sum.get(), numBins);
    }
    newestPast = 0;
    position = 0;
    fading = false;
}

void CrossfadingConvolver::setResponse(int index, const float* response) noexcept
{
    auto& stream = streamStates[std::size_t(index)];
    // A second call before process overwrites the same pending slot, so only the last response is
    // faded to.
    const auto slot = 1 - stream.active;
    auto* spectra = stream.responses[std::size_t(slot)].get();

    // Each partition zero-padded to a window and transformed; the inverse transform's scale of the
    // window size is taken out here, once.
    const auto scale = 1.0f / float(fft->getSize());
    for (int p = 0; p < numPartitions; ++p)
    {
        std::fill(padded.get(), padded.get() + fft->getSize(), 0.0f);
        const auto first = p * partitionSize;
        // The last partition may be short: 200 samples in partitions of 64 leave 8 for partition
        // 3.
        const auto count = std::min(partitionSize, responseLength - first);
        for (int t = 0; t < count; ++t)
            padded[t] = response[first + t] * scale;
        fft->forward(padded.get(), spectra + p * stride);
    }

    stream.pending = true;
    fading = true;
    // The inputs of finished partitions through the new response.
    sumPast(stream, slot);
}

void CrossfadingConvolver::sumPast(Stream& stream, int slot) noexcept
{
    auto* sum = stream.pastSums[std::size_t(slot)].get();
    clear(sum, numBins);
    const auto* spectra = stream.responses[std::size_t(slot)].get();
    for (int age = 1; age < numPartitions; ++age)
    {
        // Age 1 is newestPast, and older ages step back around the ring: with 3 entries and
        // newestPast 0, ages 1, 2 and 3 read entries 0, 2 and 1.
        const auto ring = (newestPast - (age - 1) + (numPartitions - 1)) % (numPartitions - 1);
        multiplyAdd(sum, stream.past[std::size_t(ring)].get(), spectra + age * stride, numBins);
    }
}

void CrossfadingConvolver::process(const float* const* streams, float* const* outputs,
                                   int numSamples) noexcept
{
    for (int done = 0; done < numSamples;)
    {
        // Pieces end at partition boundaries: partitions of 64, position 40 and a call of 100 give
        // pieces of 24, 64 and 12.
        const auto count = std::min(numSamples - done, partitionSize - position);
        processPartial(streams, outputs, done, count, numSamples, done);
        done += count;
        if (position == partitionSize)
            finishPartition();
    }

    // So a fade spans exactly one process call.
    if (fading)
    {
        for (auto& stream : streamStates)
            if (stream.pending)
            {
                stream.active = 1 - stream.active;
                stream.pending = false;
            }
        fading = false;
    }
}

void CrossfadingConvolver::processPartial(const float* const* streams, float* const* outputs, int offset,
                                          int count, int callLength, int doneInCall) noexcept
{
    clear(steady.get(), stride * numOutputs);
    if (fading)
    {
        clear(fromOld.get(), stride * numOutputs);
        clear(toNew.get(), stride * numOutputs);
    }

    for (int s = 0; s < numStreams; ++s)
    {
        auto& stream = streamStates[std::size_t(s)];
        // New samples follow those already received in this partition; the rest of the second half
        // stays zero.
        std::copy(streams[s] + offset, streams[s] + offset + count,
                  stream.window.get() + partitionSize + position);
        // The whole window is transformed on every piece, so output is ready in the same call its
        // input arrives in.
        fft->forward(stream.window.get(), stream.spectrum.get());

        // Streams are summed per output in the frequency domain, so each output needs one inverse
        // transform, or two while fading.
        const auto output = (s % numOutputs) * stride;
        const auto heard = [&](int slot, std::complex<float>* sum)
        {
            add(sum, stream.pastSums[std::size_t(slot)].get(), numBins);
            multiplyAdd(sum, stream.spectrum.get(), stream.responses[std::size_t(slot)].get(), numBins);
        };
        if (stream.pending)
        {
            heard(stream.active, fromOld.get() + output);
            heard(1 - stream.active, toNew.get() + output);
        }
        else
        {
            heard(stream.active, steady.get() + output);
        }
    }

    for (int o = 0; o < numOutputs; ++o)
    {
        auto* out = outputs[o] + offset;
        auto* steadySum = steady.get() + o * stride;
        if (!fading)
        {
            // Overlap-save: the second half of the window holds the valid samples.
            fft->inverse(steadySum, oldWindow.get());
            std::copy(oldWindow.get() + partitionSize + position,
                      oldWindow.get() + partitionSize + position + count, out);
            continue;
        }

        // Streams without a pending response are added to both sides, so only the changed
        // responses are faded.
        add(fromOld.get() + o * stride, steadySum, numBins);
        add(toNew.get() + o * stride, steadySum, numBins);
        fft->inverse(fromOld.get() + o * stride, oldWindow.get());
        fft->inverse(toNew.get() + o * stride, newWindow.get());
        const auto* before = oldWindow.get() + partitionSize + position;
        const auto* after = newWindow.get() + partitionSize + position;
        for (int i = 0; i < count; ++i)
        {
            // Sample i of the call is heard (i + 1) / callLength through the new response.
            const auto share = float(doneInCall + i + 1) / float(callLength);
            // A call of 4 samples gives shares 0.25, 0.5, 0.75 and 1: the last sample is wholly
            // the new response, so the slot swap at the end of process adds no step.
            out[i] = before[i] + share * (after[i] - before[i]);
        }
    }
    position += count;
}

void CrossfadingConvolver::finishPartition() noexcept
{
    position = 0;
    if (numPartitions > 1)
    {
        // The finished window's spectrum becomes the newest of the past ones.
        newestPast = (newestPast + 1) % (numPartitions - 1);
        for (auto& stream : streamStates)
        {
            std::copy(stream.spectrum.get(), stream.spectrum.get() + numBins,
                      stream.past[std::size_t(newestPast)].get());
            // Both sums are rebuilt here so that each piece of the next partition only adds them.
            sumPast(stream, stream.active);
            if (stream.pending)
                sumPast(stream, 1 - stream.active);
        }
    }

    // The finished partition becomes the first half of the next window.
    for (auto& stream : streamStates)
    {
        std::copy(stream.window.get() + partitionSize, stream.window.get() + 2 * partitionSize,
                  stream.window.get());
        std::fill(stream.window.get() + partitionSize, stream.window.get() + 2 * partitionSize, 0.0f);
    }
}

std::size_t CrossfadingConvolver::getWorkingMemoryBytes() const noexcept
{
    if (fft == nullptr)
        return 0;
    const auto spectrumBytes = sizeof(std::complex<float>) * std::size_t(numBins);
    const auto windowBytes = sizeof(float) * std::size_t(fft->getSize());
    // Per stream: window, current spectrum, past spectra, two responses and two past sums; shared:
    // three windows and the steady, fromOld and toNew spectra for each output.
    const auto perStream =
        windowBytes + spectrumBytes * std::size_t(1 + (numPartitions - 1) + 2 * numPartitions + 2);
    return perStream * streamStates.size() + windowBytes * 3 + spectrumBytes * std::size_t(3 * numOutputs);
}

} // namespace brisel
