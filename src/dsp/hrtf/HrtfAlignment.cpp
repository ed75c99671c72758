#include "dsp/hrtf/HrtfAlignment.h"

#include "dsp/convolution/RealFft.h"
#include "dsp/convolution/WindowedSinc.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <set>
#include <utility>

namespace brisel
{
namespace
{
constexpr int numEars = 2;
// An onset is where the response first reaches this fraction of its peak.
constexpr double onsetFraction = 0.05;
constexpr int onsetStepsPerSample = 8;
// The band where neighbours' responses must add up: below it they are alike in any case, above it
// their detail differs too much to line up.
constexpr double lowestAlignedHz = 1000.0;
constexpr double highestAlignedHz = 10000.0;
// A neighbour's lag is sought this close to the difference of the two onsets, in samples of the set's
// rate: far enough to correct an onset, too near to jump to another cycle of the same peak.
constexpr double searchReach = 1.0;
// How strongly a time is held to its onset, against an edge between two identical responses.
constexpr double anchorWeight = 0.05;
constexpr int iterations = 500;

double onsetOf(const std::vector<float>& response)
{
    float peak = 0.0f;
    for (const auto sample : response)
        peak = std::max(peak, std::abs(sample));
    const auto threshold = onsetFraction * peak;
    const auto length = static_cast<int>(response.size());
    const auto valueAt = [&](double position)
    { return std::abs(responseInterpolator().resample(response.data(), length, position, 1.0, 1).front()); };

    double previous = valueAt(0.0);
    for (int k = 1; k < length * onsetStepsPerSample; ++k)
    {
        const auto position = double(k) / onsetStepsPerSample;
        const auto value = valueAt(position);
        if (value >= threshold) // the crossing, between this step and the last
            return position - (value - threshold) / std::max(1e-30, value - previous) / onsetStepsPerSample;
        previous = value;
    }
    return 0.0;
}

/** The band of one response's spectrum that alignment looks at, and its energy. */
struct BandSpectrum
{
    std::vector<std::complex<double>> bins;
    double energy = 0.0;
};

class Correlator
{
public:
    Correlator(const HrtfSet& set)
        : fft(static_cast<int>(juce::nextPowerOfTwo(2 * set.numTaps()))),
          first(std::max(1, static_cast<int>(std::ceil(lowestAlignedHz * fft.getSize() / set.sampleRate)))),
          last(std::min(fft.getNumBins() - 1,
                        static_cast<int>(highestAlignedHz * fft.getSize() / set.sampleRate)))
    {
    }

    BandSpectrum spectrumOf(const std::vector<float>& response) const
    {
        auto time = RealFft::allocateSamples(fft.getSize());
        auto spectrum = RealFft::allocateSpectrum(fft.getNumBins());
        std::copy(response.begin(), response.end(), time.get());
        fft.forward(time.get(), spectrum.get());
        BandSpectrum band;
        for (int k = first; k <= last; ++k)
        {
            band.bins.emplace_back(spectrum[k]);
            band.energy += std::norm(band.bins.back());
        }
        return band;
    }

    /** sum over the band of Re(A conj(B) e^(i w lag)): largest where A, moved earlier by `lag` samples,
        matches B. */
    double correlation(const BandSpectrum& a, const BandSpectrum& b, double lag) const
    {
        const auto rotation = std::polar(1.0, juce::MathConstants<double>::twoPi * lag / fft.getSize());
        auto turn = std::polar(1.0, juce::MathConstants<double>::twoPi * lag * first / fft.getSize());
        double sum = 0.0;
        for (std::size_t k = 0; k < a.bins.size(); ++k, turn *= rotation)
            sum += (a.bins[k] * std::conj(b.bins[k]) * turn).real();
        return sum;
    }

    /** The lag near `expected` (samples) at which A is B delayed best, and how alike they are there (0 to
        1). */
    std::pair<double, double> bestLag(const BandSpectrum& a, const BandSpectrum& b, double expected) const
    {
        // A coarse look across the reach, then golden-section refinement around the best.
        double best = expected, bestValue = -HUGE_VAL;
        for (double lag = expected - searchReach; lag <= expected + searchReach; lag += 0.125)
            if (const auto value = correlation(a, b, lag); value > bestValue)
            {
                bestValue = value;
                best = lag;
            }
        auto low = best - 0.125, high = best + 0.125;
        const auto ratio = (std::sqrt(5.0) - 1.0) / 2.0;
        for (int i = 0; i < 24; ++i)
        {
            const auto left = high - ratio * (high - low), right = low + ratio * (high - low);
            if (correlation(a, b, left) > correlation(a, b, right))
                high = right;
            else
                low = left;
        }
        const auto lag = (low + high) / 2.0;
        const auto likeness = correlation(a, b, lag) / std::sqrt(std::max(1e-300, a.energy * b.energy));
        return {lag, std::max(0.0, likeness)};
    }

private:
    RealFft fft;
    int first, last;
};

/** Every pair of measured directions that share an edge of the net, once. */
std::set<std::pair<int, int>> edgesOf(const HrtfTriangulation& triangulation)
{
    std::set<std::pair<int, int>> edges;
    for (int t = 0; t < triangulation.getNumTriangles(); ++t)
    {
        const auto corners = triangulation.getMeasurements(t);
        for (int i = 0; i < 3; ++i)
        {
            const auto a = corners[std::size_t(i)], b = corners[std::size_t((i + 1) % 3)];
            if (a >= 0 && b >= 0)
                edges.insert({std::min(a, b), std::max(a, b)});
        }
    }
    return edges;
}

struct Edge
{
    int from, to;
    double lag;    // the best difference of the two times, from's minus to's, in samples
    double weight; // how alike the two responses are
};
} // namespace

std::vector<double> alignedOnsets(const HrtfSet& set, const HrtfTriangulation& triangulation)
{
    const auto numMeasurements = static_cast<int>(set.numMeasurements());
    const auto edges = edgesOf(triangulation);
    const Correlator correlator(set);
    std::vector<double> result(static_cast<std::size_t>(numMeasurements * numEars));

    for (int ear = 0; ear < numEars; ++ear)
    {
        const auto& responses = ear == 0 ? set.left : set.right;
        std::vector<double> onsets;
        std::vector<BandSpectrum> spectra;
        for (const auto& response : responses)
        {
            onsets.push_back(onsetOf(response));
            spectra.push_back(correlator.spectrumOf(response));
        }

        std::vector<std::vector<Edge>> edgesAt(static_cast<std::size_t>(numMeasurements));
        for (const auto& [a, b] : edges)
        {
            const auto [lag, likeness] = correlator.bestLag(spectra[std::size_t(a)], spectra[std::size_t(b)],
                                                            onsets[std::size_t(a)] - onsets[std::size_t(b)]);
            edgesAt[std::size_t(a)].push_back({a, b, lag, likeness});
            edgesAt[std::size_t(b)].push_back({b, a, -lag, likeness});
        }

        // Each time moves to the weighted mean of what its onset and its neighbours ask of it.
        auto times = onsets;
        for (int iteration = 0; iteration < iterations; ++iteration)
            for (int m = 0; m < numMeasurements; ++m)
            {
                auto sum = anchorWeight * onsets[std::size_t(m)];
                auto weights = anchorWeight;
                for (const auto& edge : edgesAt[std::size_t(m)])
                {
                    sum += edge.weight * (times[std::size_t(edge.to)] + edge.lag);
                    weights += edge.weight;
                }
                times[std::size_t(m)] = sum / weights;
            }

        for (int m = 0; m < numMeasurements; ++m)
            result[std::size_t(numEars * m + ear)] = times[std::size_t(m)] / set.sampleRate;
    }
    return result;
}

} // namespace brisel
