/*
 * Models what the plug-in's convolution engine hears when it is given a response at another rate,
 * and measures how far its magnitude strays from a reference. asConvolutionEngineUses low-passes
 * with a Butterworth biquad, resamples by linear interpolation and scales by the rate ratio.
 * magnitudeAt evaluates one frequency of the discrete-time Fourier transform. magnitudeDeviation
 * sweeps log-spaced frequencies between the checked limits and keeps the lowest and highest dB
 * ratio.
 */
#include "LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace brisel::hrir
{
namespace
{
constexpr double pi = 3.141592653589793;

struct Biquad
{
    double b0, b1, b2, a1, a2;
};

// The engine's resampler low-pass for a rate reduced by `ratio`: Butterworth, bilinear transform.
Biquad engineLowPass(double ratio)
{
    // The cutoff is the processing rate's Nyquist. For ratio 4 (192 kHz to 48 kHz), n = 1 / tan(pi
    // / 8) = 2.414 and c1 = 0.0976. The numerator and denominator then both sum to 0.39, giving
    // unity gain at DC.
    const auto n = 1.0 / std::tan(pi * 0.5 / ratio);
    const auto c1 = 1.0 / (1.0 + std::sqrt(2.0) * n + n * n);
    return {c1, 2.0 * c1, c1, c1 * 2.0 * (1.0 - n * n), c1 * (1.0 - std::sqrt(2.0) * n + n * n)};
}

std::vector<double> filtered(const std::vector<double>& input, const Biquad& f)
{
    std::vector<double> output(input.size());
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (std::size_t i = 0; i < input.size(); ++i)
    {
        const auto y = f.b0 * input[i] + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
        x2 = x1;
        x1 = input[i];
        y2 = y1;
        y1 = y;
        output[i] = y;
    }
    return output;
}

double sampleAt(const std::vector<double>& x, double position)
{
    const auto i = std::size_t(position);
    const auto alpha = position - double(i);
    // Linear interpolation; past the last sample it ramps toward zero.
    const auto next = i + 1 < x.size() ? x[i + 1] : 0.0;
    return x[i] + alpha * (next - x[i]);
}
} // namespace

double magnitudeAt(const std::vector<double>& response, double sampleRate, double frequency)
{
    // The unit phasor is rotated by multiplication instead of computing a sine and cosine for each
    // sample. The sum is not divided by the length, so at 0 Hz it is the plain sum of the samples.
    const auto rotation = std::polar(1.0, -2.0 * pi * frequency / sampleRate);
    std::complex<double> phasor = 1.0, sum = 0.0;
    for (auto sample : response)
    {
        sum += sample * phasor;
        phasor *= rotation;
    }
    return std::abs(sum);
}

std::vector<double> asConvolutionEngineUses(const std::vector<double>& response, double responseRate,
                                            double processingRate)
{
    const auto ratio = responseRate / processingRate;
    const auto smoothed = filtered(response, engineLowPass(ratio));

    std::vector<double> result(std::size_t(std::lround(double(response.size()) / ratio)));
    for (std::size_t m = 0; m < result.size(); ++m)
        result[m] = ratio * sampleAt(smoothed, double(m) * ratio);
    return result;
}

DeviationRange magnitudeDeviation(const std::vector<double>& reference, double referenceRate,
                                  const std::vector<double>& candidate, double candidateRate)
{
    // 48 points per octave with both ends included: a 10-octave span gives 480 steps and 481
    // frequencies.
    const auto steps = int(std::ceil(48.0 * std::log2(highestCheckedHz / lowestCheckedHz)));
    DeviationRange range{HUGE_VAL, -HUGE_VAL};
    for (auto i = 0; i <= steps; ++i)
    {
        const auto f = lowestCheckedHz * std::pow(highestCheckedHz / lowestCheckedHz, double(i) / steps);
        // Positive dB means the candidate is louder than the reference at f.
        const auto db = 20.0 * std::log10(magnitudeAt(candidate, candidateRate, f) /
                                          magnitudeAt(reference, referenceRate, f));
        range.lowestDb = std::min(range.lowestDb, db);
        range.highestDb = std::max(range.highestDb, db);
    }
    return range;
}

} // namespace brisel::hrir
