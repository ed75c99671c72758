#include "dsp/hrtf/PreparedHrtfSet.h"

#include "dsp/hrtf/HrtfAlignment.h"

#include "dsp/convolution/FractionalDelayLine.h"
#include "dsp/convolution/RealFft.h"
#include "dsp/convolution/WindowedSinc.h"
#include "shared/SceneGeometry.h"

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
constexpr int halfTaps = FractionalDelayLine::halfTaps;
// Magnitudes below this fraction of a spectrum's peak (-100 dB) are raised to it before taking their
// logarithm.
constexpr float spectrumFloor = 1e-5f;
// Filters made again at the processing rate follow their magnitude up to this fraction of the lower
// Nyquist frequency (where both the set and the processing rate carry sound) and stay level beyond.
constexpr double centreBandEdge = 0.85;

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

/** |filter| (given at filterRate) on the bins 0 ... size / 2 of a transform at `rate`, interpolated from
    a fine transform of the filter; above centreBandEdge of the lower Nyquist frequency, where one of
    the rates carries no sound, the magnitude stays at its value there. */
std::vector<float> magnitudesAt(const std::vector<float>& filter, double filterRate, double rate, int size)
{
    const RealFft fine(transformSizeFor(static_cast<int>(filter.size())));
    auto time = RealFft::allocateSamples(fine.getSize());
    auto spectrum = RealFft::allocateSpectrum(fine.getNumBins());
    std::copy(filter.begin(), filter.end(), time.get());
    fine.forward(time.get(), spectrum.get());

    const auto edge = centreBandEdge * std::min(filterRate, rate) / 2.0;
    std::vector<float> magnitudes(std::size_t(size / 2 + 1));
    for (std::size_t k = 0; k < magnitudes.size(); ++k)
    {
        const auto frequency = std::min(edge, double(k) * rate / size);
        const auto position = frequency * fine.getSize() / filterRate;
        const auto below = static_cast<int>(position);
        const auto fraction = static_cast<float>(position - below);
        magnitudes[k] =
            (1.0f - fraction) * std::abs(spectrum[below]) + fraction * std::abs(spectrum[below + 1]);
    }
    return magnitudes;
}

/** The first `length` samples of the minimum-phase filter with these magnitudes (bins 0 ... N / 2 of a
    size-N transform), the last eighth faded out. */
std::vector<float> minimumPhaseFilter(const RealFft& fft, const std::vector<float>& magnitudes, int length)
{
    auto spectrum = RealFft::allocateSpectrum(fft.getNumBins());
    std::copy(magnitudes.begin(), magnitudes.end(), spectrum.get());
    toMinimumPhase(fft, spectrum.get());
    auto time = RealFft::allocateSamples(fft.getSize());
    fft.inverse(spectrum.get(), time.get());

    std::vector<float> filter(static_cast<std::size_t>(length));
    const auto fadeLength = std::max(1, length / 8);
    for (int n = 0; n < length && n < fft.getSize(); ++n)
    {
        const auto fade = n < length - fadeLength
                              ? 1.0
                              : 0.5 + 0.5 * std::cos(juce::MathConstants<double>::pi *
                                                     (n - (length - fadeLength) + 1) / (fadeLength + 1));
        filter[std::size_t(n)] = static_cast<float>(time[n] / fft.getSize() * fade);
    }
    return filter;
}

/** A filter's response at another rate with the same frequency response (resampled and scaled by the
    rate ratio), read from startPosition (input samples). */
std::vector<float> resampleFilter(const std::vector<float>& filter, double startPosition, double step,
                                  int length)
{
    auto result = responseInterpolator().resample(filter.data(), static_cast<int>(filter.size()),
                                                  startPosition, step, length);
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

    // Where each response's sound arrives, lined up with its neighbours'.
    const auto arrivals = alignedOnsets(set, triangulation);
    const auto earliest = *std::min_element(arrivals.begin(), arrivals.end());

    // Each aligned response keeps `lead` seconds before its arrival, so that the resampler's ringing
    // before a sharp onset stays in it: as much of the ringing as the earliest arrival leaves room for
    // beside the delay interpolator's reach, and at least its louder half. Where the earliest arrival is
    // too soon for that (a set whose responses start at once, or a low rate), every delay grows by the
    // rest.
    const auto step = set.sampleRate / sampleRate; // input samples per output sample
    const auto reach = responseInterpolator().getHalfWidth() * std::max(1.0, step) / set.sampleRate;
    const auto lead = std::clamp(earliest - halfTaps / sampleRate, reach / 2.0, reach);
    const auto extraDelay = std::max(0.0, halfTaps - (earliest - lead) * sampleRate);
    responseLength = static_cast<int>(
        std::ceil((set.numTaps() / set.sampleRate + reach - (earliest - lead)) * sampleRate));

    aligned.reserve(std::size_t(numMeasurements) * numEars * std::size_t(responseLength));
    for (int m = 0; m < numMeasurements; ++m)
        for (int ear = 0; ear < numEars; ++ear)
        {
            const auto& response = ear == 0 ? set.left[std::size_t(m)] : set.right[std::size_t(m)];
            const auto start = arrivals[std::size_t(m * numEars + ear)] - lead; // seconds into the response
            const auto made = resampleFilter(response, start * set.sampleRate, step, responseLength);
            aligned.insert(aligned.end(), made.begin(), made.end());
            delays.push_back(start * sampleRate + extraDelay);
        }
    maxDelay = *std::max_element(delays.begin(), delays.end());

    // The equaliser is minimum phase: at another rate it is made again from its magnitude, which needs no
    // ringing before its first sample, a quarter longer than it was so that its own fade-out stays whole.
    const auto equaliserLength =
        static_cast<int>(std::ceil(1.25 * double(set.equaliser.size()) * sampleRate / set.sampleRate));
    const RealFft design(transformSizeFor(equaliserLength));
    const auto magnitudes = magnitudesAt(set.equaliser, set.sampleRate, sampleRate, design.getSize());
    equaliser = set.sampleRate == sampleRate ? set.equaliser
                                             : minimumPhaseFilter(design, magnitudes, equaliserLength);

    // The in-head image: the inverse of the equaliser, minimum phase, from where the aligned responses'
    // arrivals sit, delayed to the set's mean arrival.
    std::vector<float> inverse(magnitudes.size());
    for (std::size_t k = 0; k < magnitudes.size(); ++k)
        inverse[k] = 1.0f / std::max(magnitudes[k], 1e-6f);
    const auto start = static_cast<int>(std::floor(lead * sampleRate));
    const auto inHead = minimumPhaseFilter(design, inverse, responseLength - start);
    centre.assign(std::size_t(responseLength), 0.0f);
    std::copy(inHead.begin(), inHead.end(), centre.begin() + start);
    const auto meanArrival = std::accumulate(arrivals.begin(), arrivals.end(), 0.0) / double(arrivals.size());
    centreDelay = meanArrival * sampleRate + extraDelay - start;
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
    const auto centreShare =
        radius >= inHeadRadius
            ? 0.0
            : 0.5 + 0.5 * std::cos(juce::MathConstants<double>::pi * radius / inHeadRadius);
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
