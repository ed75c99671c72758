/*
 * Buffers each channel's samples from the audio thread in its own queue and, on a timer, pops a
 * window of them to compute peak and RMS levels, which readers copy under the lock. setNumChannels
 * and setInterval size the queues; timerCallback decides whether a full window, a partial window
 * or silence is measured, and updateLevel does the measuring.
 */
#include "graph/LevelAnalyzer.h"

#include <cmath>
#include <vector>

namespace
{
float peakOf(const float* samples, int numSamples)
{
    // An empty pop reads as silence instead of taking the range of no samples.
    if (numSamples == 0)
        return 0.0f;

    const auto range = juce::FloatVectorOperations::findMinAndMax(samples, numSamples);
    // The larger magnitude of the lowest and highest sample: a minimum of -0.8 and a maximum of
    // 0.5 give 0.8.
    return juce::jmax(-range.getStart(), range.getEnd());
}

float rmsOf(const float* samples, int numSamples)
{
    if (numSamples == 0)
        return 0.0f;

    // The sum is kept in double so that a window of thousands of squared samples keeps its
    // precision.
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += samples[i] * samples[i];
    return static_cast<float>(std::sqrt(sum / numSamples));
}
} // namespace

LevelAnalyzer::LevelAnalyzer(Clock clockToUse) : clock(std::move(clockToUse))
{
    // One queue exists before setNumChannels runs, matching the single zero entry that each level
    // array starts with.
    queues.add(new SampleBufferQueue<float>(window));
    startTimerHz(60);
}

LevelAnalyzer::~LevelAnalyzer()
{
    stopTimer();
}

void LevelAnalyzer::setNumChannels(int numChannels)
{
    const juce::ScopedLock sl(lock);
    queues.clear();
    peakLevels.clearQuick();
    rmsLevels.clearQuick();

    for (int i = 0; i < numChannels; ++i)
    {
        queues.add(new SampleBufferQueue<float>(window));
        peakLevels.add(0.0f);
        rmsLevels.add(0.0f);
    }
}

void LevelAnalyzer::setInterval(double sampleRate, double windowMs, double timeoutMs)
{
    const juce::ScopedLock sl(lock);
    // A fifo holds one sample less than its capacity: keep room for at least one sample per analysis,
    // even when a host reports no sample rate.
    window = juce::jmax(2, juce::roundToInt(sampleRate * windowMs * 0.001));
    // At 48000 Hz and 50 ms the window is 2400 samples; the timeout stays in milliseconds so it
    // can be compared with the clock.
    timeout = juce::roundToInt(timeoutMs);

    for (auto* queue : queues)
        queue->resize(window);
}

void LevelAnalyzer::push(const juce::AudioBuffer<float>& buffer) noexcept
{
    const int numChannels = juce::jmin(buffer.getNumChannels(), queues.size());
    for (int channel = 0; channel < numChannels; ++channel)
        queues.getUnchecked(channel)->push(buffer.getReadPointer(channel), buffer.getNumSamples());
}

void LevelAnalyzer::timerCallback()
{
    const juce::ScopedLock sl(lock);

    if (queues.isEmpty())
    {
        peakLevels.clearQuick();
        rmsLevels.clearQuick();
        return;
    }

    const auto now = clock();
    // Every push fills all queues alike, so the first one speaks for all.
    const int ready = queues.getFirst()->getNumReady();
    // The most a queue of that capacity can hold: a window of 4096 gives full analyses of 4095
    // samples.
    const int full = window - 1;

    if (ready == 0 && waited > timeout)
    {
        peakLevels.fill(0.0f);
        rmsLevels.fill(0.0f);
        markAnalysed(now);
    }
    else if (ready >= full)
    {
        updateLevel(full);
        markAnalysed(now);
    }
    else if (waited > timeout)
    {
        updateLevel(ready);
        markAnalysed(now);
    }
    else
    {
        // No analysis on this tick: the time since the last one keeps growing, so a later tick
        // sees a stall that lasts longer than the timeout.
        waited = now - lastAnalysis;
    }
}

void LevelAnalyzer::updateLevel(int numSamples)
{
    const juce::ScopedLock sl(lock);
    std::vector<float> scratch(static_cast<size_t>(juce::jmax(0, numSamples)));

    for (int channel = 0; channel < queues.size(); ++channel)
    {
        // A buffer with fewer channels than queues leaves the last queues short: measure what they hold.
        const int popped =
            queues.getUnchecked(channel)->pop(scratch.data(), static_cast<int>(scratch.size()));
        peakLevels.set(channel, peakOf(scratch.data(), popped));
        rmsLevels.set(channel, rmsOf(scratch.data(), popped));
    }
}

juce::Array<float> LevelAnalyzer::getPeakLevels() const
{
    const juce::ScopedLock sl(lock);
    return peakLevels;
}

juce::Array<float> LevelAnalyzer::getRMSLevels() const
{
    const juce::ScopedLock sl(lock);
    return rmsLevels;
}

void LevelAnalyzer::markAnalysed(juce::int64 now) noexcept
{
    waited = 0;
    lastAnalysis = now;
}
