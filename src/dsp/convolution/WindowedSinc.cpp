/*
 * Tabulates one side of a Kaiser-windowed sinc at construction and reads it back by linear
 * interpolation between table points. sampleTaps fills a set of taps from that reading and scales
 * them to unit sum. resample sums input samples weighted by the kernel, widening the kernel when
 * it steps faster than the input. responseInterpolator holds one shared kernel.
 */
#include "dsp/convolution/WindowedSinc.h"

#include <algorithm>
#include <cmath>

namespace brisel
{
namespace
{

/** The modified Bessel function of the first kind, order 0, by its power series. */
double besselI0(double x)
{
    double sum = 1.0, term = 1.0;
    // Each series term is (x/2)^(2k) / (k!)^2, built from the previous term by multiplying by (x /
    // 2k)^2. The loop stops once a term falls below 1e-17 of the sum, or after 63 terms.
    for (int k = 1; k < 64 && term > 1e-17 * sum; ++k)
    {
        const auto half = x / (2.0 * k);
        term *= half * half;
        sum += term;
    }
    return sum;
}
} // namespace

WindowedSinc::WindowedSinc(int zeroCrossings, double cutoffToUse, double beta, int pointsPerCrossing)
    : halfWidth(zeroCrossings / cutoffToUse), cutoff(cutoffToUse),
      pointsPerSample(pointsPerCrossing * cutoffToUse)
{
    // The table covers 0 ... halfWidth at pointsPerSample points per sample. The two extra entries
    // give the last interval a right neighbour and make the entries at and past halfWidth zero.
    const auto size = static_cast<std::size_t>(std::ceil(halfWidth * pointsPerSample)) + 2;
    table.resize(size);
    // Dividing by I0(beta) makes the window 1 at the centre and 1 / I0(beta) at the edge.
    const auto windowScale = 1.0 / besselI0(beta);
    for (std::size_t i = 0; i < size; ++i)
    {
        const auto x = static_cast<double>(i) / pointsPerSample;
        if (x >= halfWidth)
        {
            table[i] = 0.0f;
            continue;
        }
        // Both the sinc's argument and its scale use cutoff, which keeps the sum of taps at
        // integer spacing near 1 for a narrowed pass band.
        const auto u = cutoff * x;
        const auto sinc =
            u == 0.0 ? 1.0
                     : std::sin(juce::MathConstants<double>::pi * u) / (juce::MathConstants<double>::pi * u);
        const auto ratio = x / halfWidth;
        table[i] =
            static_cast<float>(cutoff * sinc * besselI0(beta * std::sqrt(1.0 - ratio * ratio)) * windowScale);
    }
}

float WindowedSinc::operator()(double x) const noexcept
{
    const auto position = std::abs(x) * pointsPerSample;
    const auto index = static_cast<std::size_t>(position);
    // Positions whose right neighbour would fall outside the table read as 0.
    if (index + 1 >= table.size())
        return 0.0f;
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    return table[index] + fraction * (table[index + 1] - table[index]);
}

void WindowedSinc::sampleTaps(double fraction, int first, int count, float* taps) const noexcept
{
    double sum = 0.0;
    for (int j = 0; j < count; ++j)
    {
        taps[j] = (*this)(first + j - fraction);
        sum += taps[j];
    }
    // A zero sum leaves the taps unscaled rather than dividing by zero.
    if (sum != 0.0)
        for (int j = 0; j < count; ++j)
            taps[j] = static_cast<float>(taps[j] / sum);
}

std::vector<float> WindowedSinc::resample(const float* input, int inputLength, double startPosition,
                                          double step, int length) const
{
    // Reading faster than the input's rate, the kernel is stretched so that its pass band fits the
    // slower output rate.
    const auto stretch = std::max(1.0, step);
    const auto reach = halfWidth * stretch;
    std::vector<float> output(static_cast<std::size_t>(std::max(0, length)), 0.0f);
    for (std::size_t n = 0; n < output.size(); ++n)
    {
        const auto position = startPosition + static_cast<double>(n) * step;
        // Clamping first and last to the input is what makes samples outside it count as 0. When
        // the range is empty, the output sample stays 0.
        const auto first = std::max(0, static_cast<int>(std::ceil(position - reach)));
        const auto last = std::min(inputLength - 1, static_cast<int>(std::floor(position + reach)));
        double sum = 0.0;
        for (int k = first; k <= last; ++k)
            sum += static_cast<double>(input[k]) * (*this)((position - k) / stretch);
        // For a step of 2, the kernel is read at half its argument, so it is twice as wide, and
        // reach doubles. Dividing by stretch restores unit gain at DC.
        output[n] = static_cast<float>(sum / stretch);
    }
    return output;
}

const WindowedSinc& responseInterpolator()
{
    // A function-local static, constructed on the first call only and shared by every caller after
    // that.
    static const WindowedSinc kernel(32, 0.9, 8.0, 512);
    return kernel;
}

} // namespace brisel
