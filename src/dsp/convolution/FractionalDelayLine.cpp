#include "dsp/convolution/FractionalDelayLine.h"

#include "dsp/convolution/WindowedSinc.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace brisel
{
namespace
{
constexpr int numTaps = 2 * FractionalDelayLine::halfTaps;
constexpr int numSteps = 1024;
// Flat within 0.15 dB up to 0.41 of the rate (18 kHz at 44.1 kHz) at every fraction.
constexpr double kaiserBeta = 5.0;

using Row = std::array<float, numTaps>;

/** Row p interpolates at p / numSteps of a sample after the tap at offset 0: taps at offsets
    -halfTaps + 1 ... halfTaps. */
const std::vector<Row>& rows()
{
    static const std::vector<Row> table = []
    {
        const WindowedSinc kernel(FractionalDelayLine::halfTaps, 1.0, kaiserBeta, 4096);
        std::vector<Row> made(numSteps + 1);
        for (int p = 0; p <= numSteps; ++p)
            kernel.sampleTaps(double(p) / numSteps, 1 - FractionalDelayLine::halfTaps, numTaps,
                              made[std::size_t(p)].data());
        return made;
    }();
    return table;
}

/** Splits a read position into the sample at or before it and the row for the rest. */
struct ReadPoint
{
    int sample;
    const float* taps;
};

ReadPoint readPointAt(double position, const std::vector<Row>& table) noexcept
{
    const auto whole = std::floor(position);
    auto step = static_cast<int>(std::lround((position - whole) * numSteps));
    auto sample = static_cast<int>(whole);
    if (step == numSteps)
    {
        step = 0;
        ++sample;
    }
    return {sample, table[std::size_t(step)].data()};
}
} // namespace

void FractionalDelayLine::prepare(double maxDelaySamples, int maxBlockSize)
{
    rows(); // made here, never on the audio thread
    maxDelay = std::max(maxDelaySamples, double(halfTaps));
    history = static_cast<int>(std::ceil(maxDelay)) + halfTaps + 1;
    capacity = history + 4 * std::max(1, maxBlockSize);
    buffer.assign(std::size_t(capacity), 0.0f);
    reset();
}

void FractionalDelayLine::reset() noexcept
{
    std::fill(buffer.begin(), buffer.end(), 0.0f);
    writeEnd = history;
}

void FractionalDelayLine::write(const float* input, int numSamples) noexcept
{
    if (writeEnd + numSamples > capacity)
    {
        // Keep what the longest delay still reaches, at the front.
        std::memmove(buffer.data(), buffer.data() + writeEnd - history, sizeof(float) * std::size_t(history));
        writeEnd = history;
    }
    std::copy(input, input + numSamples, buffer.data() + writeEnd);
    writeEnd += numSamples;
}

void FractionalDelayLine::read(float* output, int numSamples, double startDelay,
                               double endDelay) const noexcept
{
    const auto& table = rows();
    const auto clampDelay = [this](double d) { return std::clamp(d, double(halfTaps), maxDelay); };
    const auto first = writeEnd - numSamples;
    const auto* samples = buffer.data() - (halfTaps - 1);

    if (startDelay == endDelay)
    {
        // One row for the whole block: tap by tap over the block, which vectorises.
        const auto point = readPointAt(first - clampDelay(endDelay), table);
        juce::FloatVectorOperations::clear(output, numSamples);
        for (int j = 0; j < numTaps; ++j)
            juce::FloatVectorOperations::addWithMultiply(output, samples + point.sample + j, point.taps[j],
                                                         numSamples);
        return;
    }

    const auto slope = (endDelay - startDelay) / numSamples;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto point = readPointAt(first + i - clampDelay(startDelay + slope * (i + 1)), table);
        const auto* x = samples + point.sample;
        float sum = 0.0f;
        for (int j = 0; j < numTaps; ++j)
            sum += x[j] * point.taps[j];
        output[i] = sum;
    }
}

std::vector<float> FractionalDelayLine::delayed(const std::vector<float>& signal, double delaySamples)
{
    const auto& table = rows();
    const auto length =
        static_cast<int>(signal.size()) + static_cast<int>(std::ceil(delaySamples)) + halfTaps;
    std::vector<float> output(std::size_t(std::max(0, length)), 0.0f);
    for (int n = 0; n < length; ++n)
    {
        const auto point = readPointAt(n - delaySamples, table);
        double sum = 0.0;
        for (int j = 0; j < numTaps; ++j)
            if (const auto k = point.sample + j - (halfTaps - 1);
                k >= 0 && k < static_cast<int>(signal.size()))
                sum += double(signal[std::size_t(k)]) * point.taps[j];
        output[std::size_t(n)] = static_cast<float>(sum);
    }
    return output;
}

} // namespace brisel
