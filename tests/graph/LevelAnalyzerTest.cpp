/*
 * Tests a level meter fed with audio blocks and a ring queue of samples that feeds it. The
 * analyzer's clock is the fixture's `now` value, and its timer is stopped so that only `tickAt`
 * runs an analysis. A test pushes samples, moves the clock and ticks, then reads the per-channel
 * peak and RMS arrays. The tests cover the window length at several sample rates, the signal
 * maths, which channels are measured, the timeout after a stream stops, and how reconfiguring
 * clears queued samples and results.
 */
#include "graph/LevelAnalyzer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

namespace
{
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;
using ::testing::Pair;

// Absolute tolerance for the float results, wide enough for the RMS of a sinusoid summed over 1439
// samples.
constexpr float tolerance = 1.0e-5f;

// Builds a buffer whose sample at (channel, index) comes from the callback, so each test states
// its signal as a formula.
juce::AudioBuffer<float> makeBuffer(int numChannels, int numSamples,
                                    const std::function<float(int channel, int index)>& sample)
{
    juce::AudioBuffer<float> buffer(numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample(channel, i, sample(channel, i));
    return buffer;
}

std::vector<float> toVector(const juce::Array<float>& levels)
{
    return {levels.begin(), levels.end()};
}

juce::AudioBuffer<float> constant(float value, int numSamples, int numChannels = 1)
{
    return makeBuffer(numChannels, numSamples, [value](int, int) { return value; });
}

// Ticks are driven by hand on a fake clock that starts at the moment of an analysis, as after a
// normal run: 48 kHz, 30 ms window (1439 samples per full analysis), 60 ms timeout.
class LevelAnalyzerTest : public ::testing::Test
{
protected:
    // 48000 Hz × 30 ms = 1440, and a full analysis takes one sample less.
    static constexpr int fullWindow = 1439;

    LevelAnalyzerTest()
    {
        // Stops the real timer so that analyses happen only at the hand-driven ticks.
        analyzer.stopTimer();
        analyzer.setNumChannels(1);
        analyzer.setInterval(48000.0, 30.0, 60.0);
    }

    void tickAt(juce::int64 timeMs)
    {
        // The clock is set before the callback, so the analyzer sees the tick's own time.
        now = timeMs;
        analyzer.timerCallback();
    }

    std::vector<float> peaks() const { return toVector(analyzer.getPeakLevels()); }
    std::vector<float> rmsLevels() const { return toVector(analyzer.getRMSLevels()); }
    // These read element 0, so they need at least one channel.
    float peak() const { return analyzer.getPeakLevels()[0]; }
    float rms() const { return analyzer.getRMSLevels()[0]; }

    juce::int64 now = 0;
    // Declared after `now`, so the clock it reads is already initialised.
    LevelAnalyzer analyzer{[this] { return now; }};
};

TEST(SampleBufferQueueTest, KeepsOrderAcrossTheWrapOfItsStorage)
{
    SampleBufferQueue<float> queue(8);
    std::vector<float> out(8, -1.0f);

    const float first[] = {1, 2, 3, 4, 5};
    queue.push(first, 5);
    // Pops all five, so the next push of six has to wrap past the end of the eight-slot storage.
    ASSERT_EQ(queue.pop(out.data(), 5), 5);

    const float second[] = {6, 7, 8, 9, 10, 11};
    queue.push(second, 6);
    ASSERT_EQ(queue.getNumReady(), 6);
    ASSERT_EQ(queue.pop(out.data(), 8), 6);
    EXPECT_THAT(std::vector<float>(out.begin(), out.begin() + 6), ElementsAre(6, 7, 8, 9, 10, 11));
    EXPECT_EQ(queue.getNumReady(), 0);
}

TEST(SampleBufferQueueTest, WhenFullDropsTheNewestSamples)
{
    SampleBufferQueue<float> queue(4);
    const float first[] = {1, 2};
    const float second[] = {3, 4, 5};
    queue.push(first, 2);
    queue.push(second, 3);

    std::vector<float> out(4, -1.0f);
    // Only three of the four slots take samples, so 4 and 5 are refused and the fourth output slot
    // keeps its -1.
    ASSERT_EQ(queue.pop(out.data(), 4), 3);
    EXPECT_THAT(out, ElementsAre(1, 2, 3, -1));
}

TEST(SampleBufferQueueTest, ResizeEmptiesTheQueue)
{
    SampleBufferQueue<float> queue(4);
    const float samples[] = {1, 2, 3};
    queue.push(samples, 3);

    queue.resize(16);
    EXPECT_EQ(queue.getNumReady(), 0);
    const float more[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Thirteen samples fit after the resize, and none of the three pushed before it are counted.
    queue.push(more, 13);
    EXPECT_EQ(queue.getNumReady(), 13);
}

struct WindowCase
{
    double sampleRate;
    int window;

    friend std::ostream& operator<<(std::ostream& os, const WindowCase& c)
    {
        return os << c.sampleRate << " Hz -> window " << c.window;
    }
};

class LevelAnalyzerWindowTest : public LevelAnalyzerTest, public ::testing::WithParamInterface<WindowCase>
{
};

// A full analysis takes window - 1 samples: one fewer waits, and what does not fit is dropped.
TEST_P(LevelAnalyzerWindowTest, AnalysesExactlyOneSampleLessThanTheWindow)
{
    const auto [sampleRate, window] = GetParam();
    const int full = window - 1;
    analyzer.setInterval(sampleRate, 30.0, 60.0);

    // At 48000 Hz this queues 1438 samples of 0.5, one short of the 1439 an analysis needs.
    analyzer.push(constant(0.5f, full - 1));
    tickAt(1);
    EXPECT_EQ(peak(), 0.0f) << "analysed before the window was full";

    analyzer.push(constant(1.0f, 10));
    tickAt(2);
    EXPECT_THAT(peak(), FloatNear(1.0f, tolerance));
    // Only the first 1.0 completes the window, so 48000 Hz gives sqrt((1438 × 0.25 + 1) / 1439).
    EXPECT_THAT(rms(), FloatNear(std::sqrt(((full - 1) * 0.25f + 1.0f) / full), tolerance));
}

INSTANTIATE_TEST_SUITE_P(SampleRates, LevelAnalyzerWindowTest,
                         ::testing::Values(WindowCase{48000.0, 1440}, WindowCase{44100.0, 1323},
                                           WindowCase{96000.0, 2880},
                                           // No sample rate still leaves a one-sample window.
                                           WindowCase{0.0, 2}));

struct SignalCase
{
    const char* name;
    std::function<float(int)> sample;
    float peak;
    float rms;
};

TEST_F(LevelAnalyzerTest, MeasuresPeakAndRmsOfAFullWindow)
{
    const SignalCase cases[] = {
        {"silence", [](int) { return 0.0f; }, 0.0f, 0.0f},
        {"constant 0.5", [](int) { return 0.5f; }, 0.5f, 0.5f},
        {"square of amplitude 1", [](int i) { return (i / 5) % 2 == 0 ? 1.0f : -1.0f; }, 1.0f, 1.0f},
        {"sinusoid of amplitude 1 over 10 periods",
         [](int i) {
             // Starts at cos(0) = 1, so the peak is exactly 1, and 10 whole periods give an RMS of
             // 1/√2.
             return static_cast<float>(std::cos(2.0 * juce::MathConstants<double>::pi * 10 * i / fullWindow));
         },
         1.0f, 0.70710678f},
        {"negative peak", [](int i) { return i == 700 ? -0.8f : 0.3f; }, 0.8f,
         std::sqrt(((fullWindow - 1) * 0.09f + 0.64f) / fullWindow)},
    };

    for (const auto& signal : cases)
    {
        SCOPED_TRACE(signal.name);
        analyzer.push(makeBuffer(1, fullWindow, [&](int, int i) { return signal.sample(i); }));
        tickAt(now + 16);
        EXPECT_THAT(peak(), FloatNear(signal.peak, tolerance));
        EXPECT_THAT(rms(), FloatNear(signal.rms, tolerance));
    }
}

TEST_F(LevelAnalyzerTest, MeasuresEachChannelOnItsOwnAndIgnoresExtraBufferChannels)
{
    analyzer.setNumChannels(2);
    analyzer.push(
        makeBuffer(3, fullWindow, [](int channel, int) { return 0.25f * static_cast<float>(channel + 1); }));
    tickAt(16);

    EXPECT_THAT(peaks(), ElementsAre(FloatNear(0.25f, tolerance), FloatNear(0.5f, tolerance)));
    EXPECT_THAT(rmsLevels(), ElementsAre(FloatNear(0.25f, tolerance), FloatNear(0.5f, tolerance)));
}

// The stream stops after a short block: the levels hold, the block is measured once the wait exceeds
// the timeout (seen at the tick after), and with nothing more queued they fall to 0 one timeout later.
TEST_F(LevelAnalyzerTest, AfterTheStreamStopsMeasuresTheLastBurstThenFallsToZero)
{
    // This analysis at time 0 starts the wait that the timeout is measured from.
    analyzer.push(constant(0.5f, fullWindow));
    tickAt(0);
    ASSERT_EQ(peak(), 0.5f);
    analyzer.push(constant(1.0f, 100));

    std::vector<std::pair<juce::int64, float>> changes;
    for (juce::int64 t = 16; t <= 320; t += 16)
    {
        const float before = peak();
        tickAt(t);
        // The burst is constant 1.0 and the later level is 0, so peak and RMS agree at every tick.
        EXPECT_EQ(peak(), rms()) << "at " << t << " ms";
        if (peak() != before)
            changes.emplace_back(t, peak());
    }

    // The first 16 ms tick past 60 ms is at 64, so the burst shows at 80. Another 64 ms on, the
    // zero shows at 160.
    EXPECT_THAT(changes, ElementsAre(Pair(80, 1.0f), Pair(160, 0.0f)));
}

TEST_F(LevelAnalyzerTest, WithoutChannelsTheResultsAreEmpty)
{
    analyzer.setNumChannels(0);
    analyzer.push(constant(0.5f, fullWindow));
    tickAt(16);

    EXPECT_THAT(peaks(), IsEmpty());
    // Zero channels give empty arrays rather than a zero entry.
    EXPECT_THAT(rmsLevels(), IsEmpty());
}

TEST_F(LevelAnalyzerTest, ReconfiguringDiscardsQueuedSamples)
{
    const std::pair<const char*, std::function<void(LevelAnalyzer&)>> reconfigurations[] = {
        {"setNumChannels", [](LevelAnalyzer& a) { a.setNumChannels(1); }},
        {"setInterval", [](LevelAnalyzer& a) { a.setInterval(48000.0, 30.0, 60.0); }},
    };

    for (const auto& [name, reconfigure] : reconfigurations)
    {
        SCOPED_TRACE(name);
        analyzer.push(constant(1.0f, 1000));
        reconfigure(analyzer);
        analyzer.push(constant(0.5f, fullWindow));
        tickAt(now + 16);
        // A result of 0.5, not 1.0, shows that the 1000 samples queued before reconfiguring were
        // dropped.
        EXPECT_THAT(peak(), FloatNear(0.5f, tolerance));
    }
}

TEST_F(LevelAnalyzerTest, SetNumChannelsResetsTheResults)
{
    analyzer.push(constant(0.5f, fullWindow));
    tickAt(16);
    ASSERT_EQ(peak(), 0.5f);

    analyzer.setNumChannels(2);
    // The arrays take the new size and their values go back to zero, even though the earlier
    // result was 0.5.
    EXPECT_THAT(peaks(), ElementsAre(0.0f, 0.0f));
    EXPECT_THAT(rmsLevels(), ElementsAre(0.0f, 0.0f));
}
} // namespace
