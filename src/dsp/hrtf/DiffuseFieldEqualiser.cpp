#include "dsp/hrtf/DiffuseFieldEqualiser.h"

#include "dsp/hrtf/Fft.h"
#include "dsp/hrtf/SolidAngleWeights.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace brisel::hrir
{
namespace
{
// The design transform: fine enough for third octaves at 20 Hz and for a cepstrum without aliasing.
constexpr std::size_t designSize = 1 << 15;
constexpr double smoothingOctaves = 1.0 / 3.0;
// Where the measurement means something: below, the loudspeaker and the response length run out;
// above, the recording's anti-aliasing filter.
constexpr double lowestMeasuredHz = 80.0;
constexpr double highestMeasuredHz = 16000.0;
// A set's level is its publishers' choice (the MIT set is scaled down by about 9 dB): the correction's
// gain over this band, where the head is nearly transparent, only calibrates it. Boosts beyond that
// gain are limited; outside the measured band the correction returns to it at the roll-off slope.
constexpr double calibrationLowHz = 200.0;
constexpr double calibrationHighHz = 1000.0;
constexpr double maxBoostDb = 12.0;
constexpr double rollOffDbPerOctave = 12.0;
// The filter's length at the set's rate (93 ms at 44.1 kHz), with a half-Hann fade over its last
// quarter; the smoothed correction's response has decayed long before.
constexpr std::size_t filterLength = 4096;

std::vector<double> averagePower(const MeasuredResponses& set)
{
    std::vector<Direction> directions;
    for (std::size_t m = 0; m < set.numMeasurements(); ++m)
        directions.push_back(set.direction(m));
    const auto weights = solidAngleWeights(directions, DiffuseFieldEqualiser::maxCellRadiusDegrees);

    double totalWeight = 0.0;
    std::vector<double> power(designSize / 2 + 1, 0.0);
    for (std::size_t m = 0; m < set.numMeasurements(); ++m)
        for (int receiver = 0; receiver < 2; ++receiver)
        {
            const auto spectrum = spectrumOf(set.response(m, receiver), designSize);
            for (std::size_t k = 0; k < power.size(); ++k)
                power[k] += weights[m] * std::norm(spectrum[k]);
            totalWeight += weights[m];
        }
    for (auto& p : power)
        p /= totalWeight;
    return power;
}

// Mean power over the fractional-octave window around each bin.
std::vector<double> smoothed(const std::vector<double>& power)
{
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (std::size_t k = 0; k < power.size(); ++k)
        prefix[k + 1] = prefix[k] + power[k];

    const auto halfWidth = std::pow(2.0, smoothingOctaves / 2.0);
    std::vector<double> result(power.size());
    for (std::size_t k = 0; k < power.size(); ++k)
    {
        const auto first = std::min(k, std::size_t(std::ceil(double(k) / halfWidth)));
        const auto last =
            std::max(k, std::min(power.size() - 1, std::size_t(std::floor(double(k) * halfWidth))));
        result[k] = (prefix[last + 1] - prefix[first]) / double(last + 1 - first);
    }
    return result;
}

std::vector<double> minimumPhase(const std::vector<double>& magnitudeDb)
{
    // Real cepstrum of the log magnitude, folded onto positive quefrencies.
    std::vector<std::complex<double>> spectrum(designSize);
    for (std::size_t k = 0; k < magnitudeDb.size(); ++k)
    {
        spectrum[k] = magnitudeDb[k] * std::log(10.0) / 20.0;
        if (k > 0 && k < designSize / 2)
            spectrum[designSize - k] = spectrum[k];
    }
    fft(spectrum, true);
    for (std::size_t n = 1; n < designSize / 2; ++n)
    {
        spectrum[n] = 2.0 * spectrum[n].real();
        spectrum[designSize - n] = 0.0;
    }
    spectrum[0] = spectrum[0].real();
    spectrum[designSize / 2] = spectrum[designSize / 2].real();

    fft(spectrum);
    for (auto& value : spectrum)
        value = std::exp(value);
    fft(spectrum, true);

    constexpr double pi = 3.141592653589793;
    constexpr auto fadeStart = filterLength - filterLength / 4;
    std::vector<double> filter(filterLength);
    for (std::size_t n = 0; n < filterLength; ++n)
    {
        const auto fade =
            n < fadeStart
                ? 1.0
                : 0.5 + 0.5 * std::cos(pi * double(n - fadeStart) / double(filterLength - fadeStart));
        filter[n] = spectrum[n].real() * fade;
    }
    return filter;
}
} // namespace

DiffuseFieldEqualiser::DiffuseFieldEqualiser(const MeasuredResponses& set)
    : sampleRate(set.sampleRate()), smoothedPower(smoothed(averagePower(set))), target(smoothedPower.size())
{
    const auto first = std::size_t(std::ceil(binOf(calibrationLowHz)));
    const auto last = std::size_t(std::floor(binOf(calibrationHighHz)));
    double calibrationPower = 0.0;
    for (auto k = first; k <= last; ++k)
        calibrationPower += smoothedPower[k] / double(last + 1 - first);
    calibrationDb = -10.0 * std::log10(calibrationPower);

    // The correction relative to the calibration gain: limited boost, rolled off outside the band.
    const auto relativeInverseDb = [&](double frequency)
    { return std::min(maxBoostDb, -diffuseFieldDb(frequency) - calibrationDb); };
    const auto rolledOff = [](double edgeDb, double octavesOut)
    {
        const auto step = rollOffDbPerOctave * octavesOut;
        return edgeDb > 0.0 ? std::max(0.0, edgeDb - step) : std::min(0.0, edgeDb + step);
    };
    for (std::size_t k = 0; k < target.size(); ++k)
    {
        const auto f = double(k) * sampleRate / designSize;
        if (f < lowestMeasuredHz)
            target[k] = rolledOff(relativeInverseDb(lowestMeasuredHz),
                                  k == 0 ? HUGE_VAL : std::log2(lowestMeasuredHz / f));
        else if (f > highestMeasuredHz)
            target[k] = rolledOff(relativeInverseDb(highestMeasuredHz), std::log2(f / highestMeasuredHz));
        else
            target[k] = relativeInverseDb(f);
        target[k] += calibrationDb;
    }
    correction = minimumPhase(target);
}

double DiffuseFieldEqualiser::binOf(double frequency) const
{
    return frequency * designSize / sampleRate;
}

std::vector<double> DiffuseFieldEqualiser::equalise(const std::vector<double>& response) const
{
    std::vector<double> result(response.size() + correction.size() - 1, 0.0);
    for (std::size_t i = 0; i < response.size(); ++i)
        for (std::size_t j = 0; j < correction.size(); ++j)
            result[i + j] += response[i] * correction[j];
    return result;
}

double DiffuseFieldEqualiser::diffuseFieldDb(double frequency) const
{
    return 10.0 * std::log10(smoothedPower[std::size_t(std::lround(binOf(frequency)))]);
}

double DiffuseFieldEqualiser::targetDb(double frequency) const
{
    return target[std::size_t(std::lround(binOf(frequency)))];
}

} // namespace brisel::hrir
