#pragma once

// Per-channel peak and RMS meter of an audio stream for the editor's level meters. The plug-in processor
// owns one for its input and one for its output. The audio thread only calls push(); the analysis runs on
// a 60 Hz message-thread timer, and every other call belongs to the message thread or prepareToPlay.

#include "shared/threading/SampleBufferQueue.h"

#include <juce_events/juce_events.h>

#include <functional>

class LevelAnalyzer : public juce::Timer
{
public:
    // Milliseconds since some fixed start; replaceable so that the timeout can be tested.
    using Clock = std::function<juce::int64()>;

    explicit LevelAnalyzer(Clock clock = juce::Time::currentTimeMillis);
    ~LevelAnalyzer() override;

    // From prepareToPlay only: never concurrent with push(), which reads the queues without a lock.
    // Both take the lock, so a host that prepares off the message thread does not race the timer.
    void setNumChannels(int numChannels);
    void setInterval(double sampleRate, double windowMs, double timeoutMs);

    // Audio thread: queues the first channels of the buffer, one per queue. Never locks or allocates;
    // samples that do not fit are dropped.
    void push(const juce::AudioBuffer<float>& buffer) noexcept;

    // Analyses a full window as soon as one is queued, a partial window once the stream has stalled for
    // longer than the timeout, and drops the levels to 0 when nothing has arrived for that long.
    void timerCallback() override;

    // Pops up to numSamples per channel and measures them.
    void updateLevel(int numSamples);

    // Copies of the latest linear levels, one entry per channel.
    juce::Array<float> getPeakLevels() const;
    juce::Array<float> getRMSLevels() const;

private:
    void markAnalysed(juce::int64 now) noexcept;

    juce::Array<float> peakLevels{0.0f};
    juce::Array<float> rmsLevels{0.0f};
    juce::OwnedArray<SampleBufferQueue<float>> queues;
    int window = 4096;
    juce::int64 timeout = 60;
    juce::int64 waited = 0;
    juce::int64 lastAnalysis = 0;
    juce::CriticalSection lock;
    Clock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LevelAnalyzer)
};
