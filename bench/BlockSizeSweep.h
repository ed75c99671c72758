#pragma once

// Cost of one processing chain at several host block sizes, measured in turns in the same iterations so
// that the ratios between the sizes hold on a busy machine. Each turn feeds one cycle of noise (8192
// samples at every size) through the instance prepared for that size, twice:
// - once timed as a whole by the thread's CPU clock, for the mean cost per sample (reading that clock
//   takes microseconds here, a bias on a small block that a whole cycle dilutes);
// - once timed block by block, for the worst block, by the same clock less what reading it twice costs
//   (measured at the start): the blocks at the same place in the cycle do the same work (the
//   convolution's schedule repeats every cycle), so the median over the turns of each place is its cost
//   without a busy machine's disturbances, and the largest of these medians is the worst block.
// The counters, per block size n: "fraction_n" (CPU time over audio time), "ratio_n" (cost per sample
// over that at 512 samples), "worst_n" (worst block over the mean block). Benchmark thread only.

#include "ThreadCpuTime.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vantorbench
{

class BlockSizeSweep
{
public:
    static constexpr int cycleSamples = 8192;
    static constexpr int referenceBlockSize = 512;

    static const std::vector<int>& blockSizes()
    {
        static const std::vector<int> sizes{32, 64, 128, 512, 2048};
        return sizes;
    }

    BlockSizeSweep(int numChannels, double rate)
        : cycle(numChannels, cycleSamples), sampleRate(rate), clockCost(measureClockCost())
    {
        for (const auto size : blockSizes())
            results.push_back({size, 0.0, std::vector<std::vector<double>>(std::size_t(cycleSamples / size))});
    }

    /** One turn at every block size: process(sizeIndex, buffer) runs one block, in place. */
    template <typename Process>
    void runTurn(Process&& process)
    {
        for (std::size_t s = 0; s < results.size(); ++s)
        {
            auto& result = results[s];
            fillNoise();
            const auto start = threadSeconds();
            forEachBlock(result.blockSize, [&](juce::AudioBuffer<float>& block, int) { process(s, block); });
            result.cpuSeconds += threadSeconds() - start;

            fillNoise();
            forEachBlock(result.blockSize,
                         [&](juce::AudioBuffer<float>& block, int place)
                         {
                             const auto begin = threadSeconds();
                             process(s, block);
                             result.blockSeconds[std::size_t(place)].push_back(threadSeconds() - begin - clockCost);
                         });
        }
        ++turns;
    }

    void report(benchmark::State& state) const
    {
        const auto perSample = [this](const Result& r) { return r.cpuSeconds / (double(turns) * cycleSamples); };
        const auto& reference = *std::find_if(results.begin(), results.end(),
                                              [](const Result& r) { return r.blockSize == referenceBlockSize; });
        for (const auto& result : results)
        {
            const auto name = std::to_string(result.blockSize);
            const auto meanBlock = perSample(result) * result.blockSize;
            state.counters["fraction_" + name] = perSample(result) * sampleRate;
            state.counters["ratio_" + name] = perSample(result) / perSample(reference);
            state.counters["worst_" + name] = worstMedian(result) / meanBlock;
        }
    }

private:
    struct Result
    {
        int blockSize;
        double cpuSeconds;
        std::vector<std::vector<double>> blockSeconds; // [place in the cycle][turn]
    };

    void fillNoise()
    {
        for (int channel = 0; channel < cycle.getNumChannels(); ++channel)
            for (int i = 0; i < cycleSamples; ++i)
                cycle.setSample(channel, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));
    }

    template <typename Block>
    void forEachBlock(int blockSize, Block&& block)
    {
        for (int place = 0; place * blockSize < cycleSamples; ++place)
        {
            // A view of the cycle: no copy, no allocation.
            juce::AudioBuffer<float> view(cycle.getArrayOfWritePointers(), cycle.getNumChannels(),
                                          place * blockSize, blockSize);
            block(view, place);
        }
    }

    /** What an empty interval measures: the median of many. */
    static double measureClockCost()
    {
        std::vector<double> empty(201);
        for (auto& seconds : empty)
        {
            const auto begin = threadSeconds();
            seconds = threadSeconds() - begin;
        }
        std::nth_element(empty.begin(), empty.begin() + std::ptrdiff_t(empty.size() / 2), empty.end());
        return empty[empty.size() / 2];
    }

    static double worstMedian(const Result& result)
    {
        auto worst = 0.0;
        for (auto times : result.blockSeconds)
        {
            std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2), times.end());
            worst = std::max(worst, times[times.size() / 2]);
        }
        return worst;
    }

    juce::AudioBuffer<float> cycle;
    double sampleRate;
    double clockCost; // seconds
    juce::Random random{1};
    std::vector<Result> results;
    int turns = 0;
};

} // namespace vantorbench
