#include "dsp/PreparedHrtfSet.h"

#include "dsp/FractionalDelayLine.h"
#include "dsp/RealFft.h"
#include "dsp/SceneGeometry.h"
#include "dsp/WindowedSinc.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>
#include <stdexcept>

namespace brisel
{
namespace
{
constexpr double pi = 3.141592653589793;
constexpr int halfTaps = FractionalDelayLine::halfTaps;
// A response starts where it first reaches this fraction of its peak (-60 dB).
constexpr double contentThreshold = 1e-3;
// Magnitudes below this fraction of a spectrum's peak (-100 dB) are raised to it before taking their
// logarithm.
constexpr float spectrumFloor = 1e-5f;
// The in-head response follows the inverse equaliser up to this fraction of the lower Nyquist frequency
// (where both the set and the processing rate carry sound) and stays level beyond.
constexpr double centreBandEdge = 0.85;

/** Resamples responses and the equaliser: pass band to 0.9 of the lower Nyquist frequency, about
    80 dB rejection. */
const WindowedSinc& responseKernel()
{
    static const WindowedSinc kernel(32, 0.9, 8.0, 512);
    return kernel;
}

int transformSizeFor(int length)
{
    return static_cast<int>(juce::nextPowerOfTwo(std::max(4096, 8 * length)));
}

/** The minimum-phase spectrum with the magnitude of `spectrum` (bins 0 ... N / 2 of a size-N real
    transform), by folding the real cepstrum (A. V. Oppenheim and R. W. Schafer, "Discrete-Time Signal
    Processing", 3rd ed., 2010, ch. 13). */
void toMinimumPhase(const RealFft& fft, std::complex<float>* spectrum)
{
    const auto size = fft.getSize();
    const auto bins = fft.getNumBins();
    float peak = 0.0f;
    for (int k = 0; k < bins; ++k)
        peak = std::max(peak, std::abs(spectrum[k]));
    for (int k = 0; k < bins; ++k)
        spectrum[k] = std::log(std::max(std::abs(spectrum[k]), peak * spectrumFloor + 1e-30f));

    auto cepstrum = RealFft::allocateSamples(size);
    fft.inverse(spectrum, cepstrum.get());
    for (int n = 0; n < size; ++n)
    {
        const auto fold = n == 0 || n == size / 2 ? 1.0f : (n < size / 2 ? 2.0f : 0.0f);
        cepstrum[n] *= fold / float(size);
    }
    fft.forward(cepstrum.get(), spectrum);
    for (int k = 0; k < bins; ++k)
        spectrum[k] = std::exp(spectrum[k]);
}

struct ResponseTiming
{
    double delaySeconds;        // where the response best matches its minimum-phase version
    double contentStartSeconds; // where it first reaches contentThreshold of its peak
};

ResponseTiming timingOf(const std::vector<float>& response, double sampleRate, const RealFft& fft)
{
    const auto size = fft.getSize();
    const auto bins = fft.getNumBins();
    auto time = RealFft::allocateSamples(size);
    auto measured = RealFft::allocateSpectrum(bins);
    auto minimum = RealFft::allocateSpectrum(bins);
    std::copy(response.begin(), response.end(), time.get());
    fft.forward(time.get(), measured.get());
    std::copy(measured.get(), measured.get() + bins, minimum.get());
    toMinimumPhase(fft, minimum.get());

    // Cross-correlation of the response with its minimum-phase version: its peak is the delay.
    std::vector<std::complex<double>> cross(static_cast<std::size_t>(bins));
    for (int k = 0; k < bins; ++k)
        cross[std::size_t(k)] =
            std::complex<double>(measured[k]) * std::conj(std::complex<double>(minimum[k]));
    auto product = RealFft::allocateSpectrum(bins);
    for (int k = 0; k < bins; ++k)
        product[k] = std::complex<float>(cross[std::size_t(k)]);
    fft.inverse(product.get(), time.get());
    const auto longest = static_cast<int>(response.size());
    auto lag = static_cast<int>(std::max_element(time.get(), time.get() + longest) - time.get());

    // Refined between samples by Newton's method on the correlation's slope, evaluated from the cross
    // spectrum: R(t) = sum_k w_k Re(C_k e^(i w_k t)).
    double t = lag;
    for (int iteration = 0; iteration < 6; ++iteration)
    {
        double slope = 0.0, curvature = 0.0;
        const auto rotation = std::polar(1.0, 2.0 * pi * t / size);
        auto turn = rotation; // e^(i w_k t) for k = 1, 2, ...
        for (int k = 1; k < bins; ++k, turn *= rotation)
        {
            const auto omega = 2.0 * pi * k / size;
            const auto weight = k == bins - 1 ? 1.0 : 2.0;
            const auto turned = cross[std::size_t(k)] * turn;
            slope -= weight * omega * turned.imag();
            curvature -= weight * omega * omega * turned.real();
        }
        if (!(curvature < 0.0))
            break;
        const auto next = t - slope / curvature;
        if (std::abs(next - lag) > 1.0)
            break;
        t = next;
    }

    float peak = 0.0f;
    for (const auto sample : response)
        peak = std::max(peak, std::abs(sample));
    const auto start = std::find_if(response.begin(), response.end(),
                                    [&](float s) { return std::abs(s) > contentThreshold * peak; });
    return {t / sampleRate, static_cast<double>(start - response.begin()) / sampleRate};
}

/** A filter's response at another rate with the same frequency response (resampled and scaled by the
    rate ratio), read from startPosition (input samples). */
std::vector<float> resampleFilter(const std::vector<float>& filter, double startPosition, double step,
                                  int length)
{
    auto result = responseKernel().resample(filter.data(), static_cast<int>(filter.size()), startPosition,
                                            step, length);
    juce::FloatVectorOperations::multiply(result.data(), static_cast<float>(step), length);
    return result;
}

std::vector<float> convolve(const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<double> sum(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            sum[i + j] += double(a[i]) * double(b[j]);
    return {sum.begin(), sum.end()};
}

const HrtfSet& validated(const HrtfSet& set, double sampleRate)
{
    if (const auto problem = findProblem(set); problem.isNotEmpty())
        throw std::invalid_argument(("unusable measured set: " + problem).toStdString());
    if (!(sampleRate >= 8000.0 && sampleRate <= 768000.0))
        throw std::invalid_argument("processing rate out of range");
    return set;
}
} // namespace

PreparedHrtfSet::PreparedHrtfSet(const HrtfSet& set, double rate)
    : sampleRate(rate), numMeasurements(static_cast<int>(validated(set, rate).numMeasurements())),
      directions(set.directions), triangulation(set.directions)
{
    for (auto& d : directions)
        d = d / std::sqrt(d.lengthSquared());

    // Where each response's sound arrives.
    const RealFft analysis(transformSizeFor(set.numTaps()));
    std::vector<ResponseTiming> timings;
    for (int m = 0; m < numMeasurements; ++m)
        for (const auto* ear : {&set.left, &set.right})
            timings.push_back(timingOf((*ear)[std::size_t(m)], set.sampleRate, analysis));

    // A response's aligned frame starts `skip` seconds plus its delay's lateness behind the earliest delay
    // into it: the frames line up, and the renderer's delays are at least its interpolator's reach
    // (skip times the rate). Skip is shorter when some response's sound starts sooner before its delay,
    // so that no response loses a sample; every delay then grows by what skip lacks of that reach.
    auto earliest = HUGE_VAL, soonestStart = HUGE_VAL;
    for (const auto& timing : timings)
    {
        earliest = std::min(earliest, timing.delaySeconds);
        soonestStart = std::min(soonestStart, timing.contentStartSeconds - timing.delaySeconds);
    }
    const auto skip = std::clamp(earliest + soonestStart, 0.0, halfTaps / sampleRate);
    const auto extraDelay = halfTaps - skip * sampleRate;

    const auto step = set.sampleRate / sampleRate; // input samples per output sample
    const auto reach = responseKernel().getHalfWidth() * std::max(1.0, step);
    const auto shiftOf = [&](const ResponseTiming& timing) { return timing.delaySeconds - earliest + skip; };
    responseLength = static_cast<int>(std::ceil((set.numTaps() + reach - skip * set.sampleRate) / step));

    aligned.reserve(std::size_t(numMeasurements) * numEars * std::size_t(responseLength));
    for (int m = 0; m < numMeasurements; ++m)
        for (int ear = 0; ear < numEars; ++ear)
        {
            const auto& timing = timings[std::size_t(m * numEars + ear)];
            const auto& response = ear == 0 ? set.left[std::size_t(m)] : set.right[std::size_t(m)];
            const auto shift = shiftOf(timing);
            const auto made = resampleFilter(response, shift * set.sampleRate, step, responseLength);
            aligned.insert(aligned.end(), made.begin(), made.end());
            delays.push_back(shift * sampleRate + extraDelay);
        }
    maxDelay = *std::max_element(delays.begin(), delays.end());

    equaliser = resampleFilter(set.equaliser, 0.0, step,
                               static_cast<int>(std::ceil((double(set.equaliser.size()) + reach) / step)));

    // The in-head image: the inverse of the equaliser, minimum phase, starting where the aligned
    // responses' delays sit, at the set's mean arrival time.
    const RealFft centreFft(transformSizeFor(responseLength));
    auto time = RealFft::allocateSamples(centreFft.getSize());
    auto spectrum = RealFft::allocateSpectrum(centreFft.getNumBins());
    std::copy(equaliser.begin(),
              equaliser.begin() + std::min<std::size_t>(equaliser.size(), std::size_t(centreFft.getSize())),
              time.get());
    centreFft.forward(time.get(), spectrum.get());
    const auto edgeBin = static_cast<int>(centreBandEdge * std::min(set.sampleRate, sampleRate) / 2.0 /
                                          sampleRate * centreFft.getSize());
    std::vector<float> magnitudes(std::size_t(centreFft.getNumBins()));
    for (int k = 0; k < centreFft.getNumBins(); ++k)
        magnitudes[std::size_t(k)] = std::abs(spectrum[k]);
    for (int k = 0; k < centreFft.getNumBins(); ++k)
        spectrum[k] = 1.0f / std::max(magnitudes[std::size_t(std::min(k, edgeBin))], 1e-6f);
    toMinimumPhase(centreFft, spectrum.get());
    centreFft.inverse(spectrum.get(), time.get());

    const auto onset = (earliest - skip) * sampleRate; // where every aligned response's delay sits
    const auto start = static_cast<int>(std::floor(onset));
    const auto meanArrival =
        std::accumulate(timings.begin(), timings.end(), 0.0,
                        [](double sum, const ResponseTiming& t) { return sum + t.delaySeconds; }) /
        double(timings.size());
    centreDelay = meanArrival * sampleRate + extraDelay - start;
    centre.assign(std::size_t(responseLength), 0.0f);
    const auto centreLength = responseLength - start;
    const auto fadeLength = std::max(1, centreLength / 8);
    for (int n = 0; n < centreLength; ++n)
    {
        const auto fade =
            n < centreLength - fadeLength
                ? 1.0
                : 0.5 + 0.5 * std::cos(pi * (n - (centreLength - fadeLength) + 1) / (fadeLength + 1));
        centre[std::size_t(start + n)] = static_cast<float>(time[n] / centreFft.getSize() * fade);
    }
    maxDelay = std::max(maxDelay, centreDelay);
}

const juce::Vector3D<double>& PreparedHrtfSet::getDirection(int measurement) const noexcept
{
    return directions[std::size_t(measurement)];
}

double PreparedHrtfSet::getDelaySamples(int measurement, int ear) const noexcept
{
    return delays[std::size_t(measurement * numEars + ear)];
}

const float* PreparedHrtfSet::alignedResponse(int measurement, int ear) const noexcept
{
    return aligned.data() + std::size_t(measurement * numEars + ear) * std::size_t(responseLength);
}

HrtfSelection PreparedHrtfSet::select(const juce::Vector3D<double>& position, int& hint) const noexcept
{
    auto radius = scene::radiusOf(position);
    const auto isUsable = std::isfinite(radius);
    if (!isUsable)
        radius = 0.0;
    const auto centreShare = radius >= inHeadRadius ? 0.0 : 0.5 + 0.5 * std::cos(pi * radius / inHeadRadius);
    const auto corners = triangulation.weightsFor(isUsable ? position : juce::Vector3D<double>(), hint);

    HrtfSelection selection;
    selection.measurements = corners.measurements;
    selection.centreWeight = static_cast<float>(centreShare);
    for (int ear = 0; ear < numEars; ++ear)
    {
        double direct = 0.0;
        for (int i = 0; i < 3; ++i)
            direct +=
                corners.weights[std::size_t(i)] * getDelaySamples(corners.measurements[std::size_t(i)], ear);
        selection.delaySamples[std::size_t(ear)] = (1.0 - centreShare) * direct + centreShare * centreDelay;
    }
    for (int i = 0; i < 3; ++i)
        selection.weights[std::size_t(i)] =
            static_cast<float>((1.0 - centreShare) * corners.weights[std::size_t(i)]);
    return selection;
}

void PreparedHrtfSet::mixResponse(const HrtfSelection& selection, int ear, float* out) const noexcept
{
    juce::FloatVectorOperations::multiply(out, centre.data(), selection.centreWeight, responseLength);
    for (int i = 0; i < 3; ++i)
        if (const auto weight = selection.weights[std::size_t(i)]; weight != 0.0f)
            juce::FloatVectorOperations::addWithMultiply(
                out, alignedResponse(selection.measurements[std::size_t(i)], ear), weight, responseLength);
}

std::array<std::vector<float>, 2>
PreparedHrtfSet::impulseResponsesFor(const juce::Vector3D<double>& direction, bool equalised) const
{
    const auto length = std::sqrt(direction.lengthSquared());
    int hint = 0;
    const auto selection =
        select(length > 0.0 ? direction / length : juce::Vector3D<double>(0.0, 1.0, 0.0), hint);

    std::array<std::vector<float>, 2> pair;
    std::vector<float> mix(static_cast<std::size_t>(responseLength));
    for (int ear = 0; ear < numEars; ++ear)
    {
        mixResponse(selection, ear, mix.data());
        auto response = FractionalDelayLine::delayed(mix, selection.delaySamples[std::size_t(ear)]);
        pair[std::size_t(ear)] = equalised ? convolve(response, equaliser) : std::move(response);
    }
    return pair;
}

std::size_t PreparedHrtfSet::getMemoryBytes() const noexcept
{
    return aligned.capacity() * sizeof(float) + delays.capacity() * sizeof(double) +
           centre.capacity() * sizeof(float) + equaliser.capacity() * sizeof(float) +
           directions.capacity() * sizeof(juce::Vector3D<double>) + triangulation.getMemoryBytes();
}

} // namespace brisel
