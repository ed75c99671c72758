/*
 * Loads a set of KEMAR head-related impulse responses from a SOFA file, plus a diffuse-field
 * equaliser WAV. MeasuredHead keeps a unit direction in the tests' frame (x right, y front, z up)
 * and a left/right response pair for each measurement. It finds the nearest measurement by cosine
 * and returns pairs convolved with the equaliser. The free functions measure band levels from
 * zero-padded transforms. They also find the interaural time difference from the band-limited
 * cross-spectrum: a whole-sample peak search followed by golden-section refinement.
 */
#include "support/MeasuredHead.h"

#include "dsp/convolution/RealFft.h"
#include "support/Angles.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <mysofa.h>

#include <cmath>
#include <complex>
#include <stdexcept>

namespace vantortest
{
namespace
{
using brisel::RealFft;

using vantortest::pi;
constexpr const char* sofaFile = "/usr/share/libmysofa/MIT_KEMAR_normal_pinna.sofa";
constexpr double itdBandTop = 1500.0;
constexpr double longestItd = 0.0015;

double energy(const std::vector<double>& x)
{
    double sum = 0.0;
    for (const auto v : x)
        sum += v * v;
    return sum;
}

std::vector<double> convolve(const std::vector<double>& a, const std::vector<double>& b)
{
    // Full linear convolution, so the result has a.size() + b.size() - 1 samples; 512 and 256 give
    // 767.
    std::vector<double> out(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            out[i + j] += a[i] * b[j];
    return out;
}

/** Bins 0 ... N / 2 of the response zero-padded to size N (a power of two). */
std::vector<std::complex<double>> spectrumOf(const std::vector<double>& response, int size)
{
    RealFft fft(size);
    auto time = RealFft::allocateSamples(size);
    auto spectrum = RealFft::allocateSpectrum(fft.getNumBins());
    // Copies at most `size` samples, so a response longer than the transform is cut off.
    for (std::size_t n = 0; n < response.size() && n < std::size_t(size); ++n)
        time[int(n)] = float(response[n]);
    fft.forward(time.get(), spectrum.get());
    return {spectrum.get(), spectrum.get() + fft.getNumBins()};
}

int transformSize(std::size_t length)
{
    // The size is at least 65536 and at least twice the length, rounded up to a power of two. A
    // 1000-sample response gives 65536, and a 40000-sample response gives 131072. The doubling
    // keeps the circular cross-correlation of two such responses from wrapping onto itself.
    return int(juce::nextPowerOfTwo(int(std::max<std::size_t>(65536, 2 * length))));
}
} // namespace

MeasuredHead::MeasuredHead()
{
    int error = 0;
    auto* hrtf = mysofa_load(sofaFile, &error);
    if (hrtf == nullptr || error != MYSOFA_OK)
        throw std::runtime_error("cannot read the SOFA file");
    mysofa_tocartesian(hrtf);
    // Every response shares this rate, and the equaliser check and all bin-to-hertz conversions
    // use it.
    rate = hrtf->DataSamplingRate.values[0];
    for (unsigned m = 0; m < hrtf->M; ++m)
    {
        // SOFA axes: x front, y left, z up.
        const auto* p = hrtf->SourcePosition.values + 3 * m;
        // Maps SOFA axes into x right, y front, z up. A source at SOFA (1,0,0), straight ahead,
        // becomes (0,1,0).
        const juce::Vector3D<double> d{-p[1], p[0], p[2]};
        directions.push_back(d / std::sqrt(d.lengthSquared()));
        std::array<std::vector<double>, 2> pair;
        for (unsigned r = 0; r < 2; ++r)
        {
            // DataIR is laid out by measurement, then receiver, then N taps.
            const auto* first = hrtf->DataIR.values + (m * hrtf->R + r) * hrtf->N;
            pair[r].assign(first, first + hrtf->N);
        }
        responses.push_back(pair);
    }
    mysofa_free(hrtf);

    // The receiver louder for a source straight to the left is the left ear.
    const auto left = nearest({-1.0, 0.0, 0.0});
    // If receiver 1 is the louder one for the leftmost direction, the receivers are swapped in
    // every measurement, so that ears[0] is the left ear from here on.
    if (energy(responses[std::size_t(left)][1]) > energy(responses[std::size_t(left)][0]))
        for (auto& pair : responses)
            std::swap(pair[0], pair[1]);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(
        juce::File(VANTOR_SOURCE_DIR).getChildFile("resources/hrir/diffuse-field-equaliser.wav")));
    // The rates must match exactly, because the equaliser is convolved sample for sample with the
    // responses.
    if (reader == nullptr || reader->sampleRate != rate)
        throw std::runtime_error("cannot read the committed equaliser");
    juce::AudioBuffer<float> samples(1, int(reader->lengthInSamples));
    reader->read(&samples, 0, samples.getNumSamples(), 0, true, false);
    equaliser.assign(samples.getReadPointer(0), samples.getReadPointer(0) + samples.getNumSamples());
}

MeasuredHead::~MeasuredHead() = default;

int MeasuredHead::nearest(const juce::Vector3D<double>& d) const
{
    int best = 0;
    // Starting below -1 means the first direction always wins its comparison. On a tie, the
    // earlier index is kept.
    double bestCosine = -2.0;
    for (int m = 0; m < numMeasurements(); ++m)
    {
        const auto& u = directions[std::size_t(m)];
        if (const auto cosine = u.x * d.x + u.y * d.y + u.z * d.z; cosine > bestCosine)
        {
            bestCosine = cosine;
            best = m;
        }
    }
    return best;
}

EarPair MeasuredHead::equalisedPair(int measurement) const
{
    EarPair pair;
    pair.sampleRate = rate;
    for (int ear = 0; ear < 2; ++ear)
        pair.ears[std::size_t(ear)] =
            convolve(responses[std::size_t(measurement)][std::size_t(ear)], equaliser);
    return pair;
}

std::vector<double> thirdOctaveCentres()
{
    std::vector<double> centres;
    // Gives 23 centres rising from 100 Hz in thirds of an octave; band 22 is 100·2^(22/3) ≈ 16
    // kHz.
    for (int band = 0; band <= 22; ++band)
        centres.push_back(100.0 * std::pow(2.0, band / 3.0));
    return centres;
}

std::vector<double> bandLevels(const std::vector<double>& response, double sampleRate,
                               const std::vector<double>& centres, double bandwidthOctaves)
{
    const auto size = transformSize(response.size());
    const auto spectrum = spectrumOf(response, size);
    std::vector<double> levels;
    for (const auto centre : centres)
    {
        const auto low = centre * std::pow(2.0, -bandwidthOctaves / 2.0);
        const auto high = centre * std::pow(2.0, bandwidthOctaves / 2.0);
        double power = 0.0;
        int count = 0;
        // Averages the power of the bins between the band edges. For a third-octave band at 1 kHz
        // the edges are about 891 and 1122 Hz; with size 65536 at 48 kHz that is bins 1217 to
        // 1532.
        for (auto k = int(std::ceil(low * size / sampleRate)); k <= int(high * size / sampleRate);
             ++k, ++count)
            power += std::norm(spectrum[std::size_t(k)]);
        levels.push_back(10.0 * std::log10(power / count));
    }
    return levels;
}

double interauralTimeDifference(const EarPair& pair)
{
    const auto size = transformSize(std::max(pair.ears[0].size(), pair.ears[1].size()));
    const auto left = spectrumOf(pair.ears[0], size);
    const auto right = spectrumOf(pair.ears[1], size);
    // Only bins 1 up to 1500 Hz count, so bin 0 and everything above 1500 Hz are left out.
    const auto top = int(itdBandTop * size / pair.sampleRate);

    // c(t) = sum over the band of Re(conj(L) R e^(i w t)): largest where the right ear's signal, moved
    // earlier by t seconds, matches the left ear's.
    std::vector<std::complex<double>> cross(std::size_t(top + 1));
    for (int k = 1; k <= top; ++k)
        cross[std::size_t(k)] = std::conj(left[std::size_t(k)]) * right[std::size_t(k)];
    const auto correlation = [&](double samples)
    {
        // Bin k is turned by phase 2π·k·t/size. The loop builds these phases by repeatedly
        // multiplying one rotation, which lets the lag t be fractional.
        const auto rotation = std::polar(1.0, 2.0 * pi * samples / size);
        auto turn = rotation;
        double sum = 0.0;
        for (int k = 1; k <= top; ++k, turn *= rotation)
            sum += (cross[std::size_t(k)] * turn).real();
        return sum;
    };

    // Every whole-sample lag through one inverse transform, then golden-section refinement around the best.
    RealFft fft(size);
    auto spectrum = RealFft::allocateSpectrum(fft.getNumBins());
    for (int k = 1; k <= top; ++k)
        spectrum[k] = std::complex<float>(cross[std::size_t(k)]);
    auto lags = RealFft::allocateSamples(size);
    // The inverse transform of the band-limited cross-spectrum gives the correlation at every
    // whole-sample lag. Negative lags sit at the end of the array, hence the (lag + size) % size
    // indexing.
    fft.inverse(spectrum.get(), lags.get());
    // Only lags within 1.5 ms are searched, which is 72 samples at 48 kHz.
    const auto reach = int(std::ceil(longestItd * pair.sampleRate));
    int best = 0;
    for (int lag = -reach; lag <= reach; ++lag)
        if (lags[(lag + size) % size] > lags[(best + size) % size])
            best = lag;
    // The golden-section search starts on [best-1, best+1]. Forty steps shrink the bracket by
    // 0.618^40 ≈ 4e-9 samples, and its midpoint becomes the sub-sample peak.
    double a = best - 1.0, b = best + 1.0;
    const auto ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    for (int i = 0; i < 40; ++i)
    {
        const auto c = b - ratio * (b - a), d = a + ratio * (b - a);
        if (correlation(c) > correlation(d))
            b = d;
        else
            a = c;
    }
    // The lag by which the right ear lags the left, negated: positive when the right ear leads.
    return -(a + b) / 2.0 / pair.sampleRate;
}

double largestThirdOctaveDifference(const EarPair& heard, const EarPair& expected)
{
    const auto centres = thirdOctaveCentres();
    double largest = 0.0;
    for (std::size_t ear = 0; ear < 2; ++ear)
    {
        const auto wanted = bandLevels(expected.ears[ear], expected.sampleRate, centres);
        const auto got = bandLevels(heard.ears[ear], heard.sampleRate, centres);
        for (std::size_t b = 0; b < centres.size(); ++b)
            if (std::abs(got[b] - wanted[b]) > std::abs(largest))
                largest = got[b] - wanted[b];
    }
    return largest;
}

std::vector<double> octaveLevelDifferences(const EarPair& pair)
{
    const std::vector<double> centres{500.0, 1000.0, 2000.0, 4000.0, 8000.0};
    const auto left = bandLevels(pair.ears[0], pair.sampleRate, centres, 1.0);
    const auto right = bandLevels(pair.ears[1], pair.sampleRate, centres, 1.0);
    std::vector<double> differences;
    for (std::size_t i = 0; i < centres.size(); ++i)
        differences.push_back(right[i] - left[i]);
    return differences;
}

} // namespace vantortest
