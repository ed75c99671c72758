// How fast and how smoothly the built VST3 follows a tracker, with blocks paced as a real-time host paces
// them (512 samples at 48 kHz) and real OSC packets to 127.0.0.1. Motion to sound: once the block that
// first hears a turn starts, half of the level change reaches the ears within 15 ms; the time from the
// packet's sending is printed (it adds the wait for that block, at most one block). Smoothness: while
// the head turns at 180 degrees per second with a tracker sending 100 times a second, the largest
// sample-to-sample step stays within 1.3 times the largest step of the same tone from a source standing
// still at any angle. Neither check depends on how the machine schedules the threads: a late packet only
// makes a turn later or larger, and every turn is ramped.
#include "plugin/HeadTrackedInstance.h"
#include "support/MessageLoop.h"
#include "support/OscPackets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using vantortest::HeadTrackedInstance;
using vantortest::ToneBlocks;
using vantortest::trackingBlockSize;
using vantortest::trackingSampleRate;

constexpr double blockMs = 1000.0 * trackingBlockSize / trackingSampleRate;

/** Waits until the next block is due, as a real-time host's callback comes; returns the time. */
class BlockClock
{
public:
    double waitForNextBlock()
    {
        const auto due = start + blocks++ * blockMs;
        while (juce::Time::getMillisecondCounterHiRes() < due)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return juce::Time::getMillisecondCounterHiRes();
    }

private:
    const double start = juce::Time::getMillisecondCounterHiRes();
    int blocks = 0;
};

/** One ear's samples over many blocks. */
struct Ears
{
    std::vector<float> left, right;

    void append(const juce::AudioBuffer<float>& block)
    {
        left.insert(left.end(), block.getReadPointer(0), block.getReadPointer(0) + block.getNumSamples());
        right.insert(right.end(), block.getReadPointer(1), block.getReadPointer(1) + block.getNumSamples());
    }
};

/** RMS over the last 48 samples (a period of 1 kHz) at every sample. */
std::vector<double> envelope(const std::vector<float>& ear)
{
    constexpr size_t window = 48;
    std::vector<double> result(ear.size(), 0.0);
    double sum = 0.0;
    for (size_t n = 0; n < ear.size(); ++n)
    {
        sum += double(ear[n]) * ear[n];
        if (n >= window)
            sum -= double(ear[n - window]) * ear[n - window];
        result[n] = std::sqrt(std::max(0.0, sum) / window);
    }
    return result;
}

/** The first sample from `from` on at which the envelope has covered half its way from `before` to
    `after`. */
size_t halfWay(const std::vector<double>& env, size_t from, double before, double after)
{
    const auto half = (before + after) / 2.0;
    for (auto n = from; n < env.size(); ++n)
        if ((after > before) == (env[n] >= half))
            return n;
    return env.size();
}

double lastBlocksRms(const std::vector<float>& ear, int numBlocks)
{
    const auto count = static_cast<size_t>(numBlocks * trackingBlockSize);
    double sum = 0.0;
    for (auto n = ear.size() - count; n < ear.size(); ++n)
        sum += double(ear[n]) * ear[n];
    return std::sqrt(sum / double(count));
}

float largestStep(const juce::AudioBuffer<float>& block, float previous[2])
{
    float largest = 0.0f;
    for (int ear = 0; ear < 2; ++ear)
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            largest = std::max(largest, std::abs(block.getSample(ear, i) - previous[ear]));
            previous[ear] = block.getSample(ear, i);
        }
    return largest;
}

class HostedHeadTrackingTiming : public ::testing::TestWithParam<const char*>
{
};

TEST_P(HostedHeadTrackingTiming, HalfOfATurnsLevelChangeReachesTheEarsWithinFifteenMillisecondsOfItsBlock)
{
    const int port = vantortest::findFreeUdpPort();
    vantortest::OscPacketSender sender(port);
    HeadTrackedInstance tracked("Mono", GetParam()), untracked("Mono", GetParam());
    for (auto* instance : {&tracked, &untracked})
        instance->set("Panner3D_Y", 1.0f); // the source in front
    tracked.trackOn(port);
    ToneBlocks tone(1000.0, 0.25f);
    ASSERT_TRUE(vantortest::processUntilSettled(
        {&tracked, &untracked}, tone,
        [&] { return vantortest::relativeDifference(tracked.lastOutput(), untracked.lastOutput()) == 0.0f; }));

    // In real time: the turn to the right is sent at a random moment within one block.
    constexpr int turnBlock = 10, numBlocks = 30;
    Ears trackedEars, untrackedEars;
    std::vector<double> blockStartMs;
    double sentMs = 0.0;
    BlockClock clock;
    for (int block = 0; block < numBlocks; ++block)
    {
        blockStartMs.push_back(clock.waitForNextBlock());
        const auto& input = tone.next();
        trackedEars.append(tracked.process(input));
        untrackedEars.append(untracked.process(input));
        if (block == turnBlock)
        {
            std::this_thread::sleep_for(
                std::chrono::microseconds(juce::Random::getSystemRandom().nextInt(int(blockMs * 800))));
            sender.send("/ypr", {90.0f, 0.0f, 0.0f});
            sentMs = juce::Time::getMillisecondCounterHiRes();
        }
    }
    // The new place's steady levels.
    for (int block = 0; block < 30; ++block)
        trackedEars.append(tracked.process(tone.next()));

    size_t firstChange = 0;
    while (firstChange < untrackedEars.left.size() &&
           trackedEars.left[firstChange] == untrackedEars.left[firstChange] &&
           trackedEars.right[firstChange] == untrackedEars.right[firstChange])
        ++firstChange;
    ASSERT_LT(firstChange, untrackedEars.left.size()) << "the turn was not heard";
    const auto changeBlock = static_cast<int>(firstChange) / trackingBlockSize;
    const auto changeBlockStart = static_cast<size_t>(changeBlock * trackingBlockSize);
    EXPECT_LT(firstChange - changeBlockStart, 16u) << "a turn starts with its block";
    EXPECT_GT(changeBlock, turnBlock);

    // Front to left: the left ear rises, the right ear falls.
    const auto frontSamples = static_cast<int>(changeBlockStart) / trackingBlockSize;
    const std::vector<float> front(trackedEars.right.begin(), trackedEars.right.begin() + long(changeBlockStart));
    const std::vector<float> frontLeft(trackedEars.left.begin(), trackedEars.left.begin() + long(changeBlockStart));
    size_t half = 0;
    for (const auto* ear : {&trackedEars.left, &trackedEars.right})
    {
        const auto before = lastBlocksRms(ear == &trackedEars.left ? frontLeft : front, juce::jmin(4, frontSamples));
        const auto after = lastBlocksRms(*ear, 8);
        half = std::max(half, halfWay(envelope(*ear), firstChange, before, after));
    }
    const auto halfAfterBlockMs = 1000.0 * double(half - changeBlockStart) / trackingSampleRate;
    const auto fromPacketMs = blockStartMs[size_t(changeBlock)] - sentMs + halfAfterBlockMs;
    std::cout << GetParam() << ": motion to sound: half the level change " << halfAfterBlockMs << " ms after its block starts, "
              << fromPacketMs << " ms after the packet was sent (limit one block and 15 ms: " << blockMs + 15.0
              << " ms; ratio " << fromPacketMs / (blockMs + 15.0) << ")\n";
    EXPECT_LE(halfAfterBlockMs, 15.0);
}

INSTANTIATE_TEST_SUITE_P(Outputs, HostedHeadTrackingTiming, ::testing::Values("Binaural(HPL)", "Binaural(HRTF)"));

struct SmoothnessCase
{
    const char* output;
    double frequencyHz;
};

class HostedHeadTrackingSmoothness : public ::testing::TestWithParam<SmoothnessCase>
{
};

TEST_P(HostedHeadTrackingSmoothness, TurningAtHalfATurnASecondStepsNoMoreThanStandingStill)
{
    const auto frequency = GetParam().frequencyHz;

    // Standing still: the source placed untracked at every 15 degrees around the listener.
    HeadTrackedInstance placed("Mono", GetParam().output);
    ToneBlocks stillTone(frequency, 0.5f);
    float stillStep = 0.0f;
    for (int azimuth = -180; azimuth < 180; azimuth += 15)
    {
        const auto a = juce::degreesToRadians(double(azimuth));
        placed.set("Panner3D_X", float(std::sin(a)));
        placed.set("Panner3D_Y", float(std::cos(a)));
        vantortest::pumpMessages(20);
        float previous[2] = {0.0f, 0.0f};
        for (int block = 0; block < 40; ++block)
        {
            const auto step = largestStep(placed.process(stillTone.next()), previous);
            if (block >= 30) // after the move's ramp and the tails
                stillStep = std::max(stillStep, step);
        }
    }

    // Turning: a tracker at 100 Hz, a whole turn in two seconds, blocks in real time.
    const int port = vantortest::findFreeUdpPort();
    vantortest::OscPacketSender sender(port);
    HeadTrackedInstance tracked("Mono", GetParam().output);
    tracked.set("Panner3D_Y", 1.0f);
    tracked.trackOn(port);
    ToneBlocks tone(frequency, 0.5f);
    for (int block = 0; block < 30; ++block)
        tracked.process(tone.next());

    std::atomic<bool> turning{true};
    std::thread tracker(
        [&]
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            for (int i = 0; i <= 200; ++i)
            {
                while (juce::Time::getMillisecondCounterHiRes() < start + i * 10.0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                sender.send("/ypr", {float(i) * 1.8f, 0.0f, 0.0f});
            }
            turning = false;
        });
    float turningStep = 0.0f;
    float previous[2] = {tracked.lastOutput().getSample(0, trackingBlockSize - 1),
                         tracked.lastOutput().getSample(1, trackingBlockSize - 1)};
    BlockClock clock;
    while (turning)
    {
        clock.waitForNextBlock();
        turningStep = std::max(turningStep, largestStep(tracked.process(tone.next()), previous));
    }
    tracker.join();

    std::cout << GetParam().output << ", " << frequency << " Hz: largest step turning " << turningStep << ", standing still " << stillStep
              << ", ratio " << turningStep / stillStep << "\n";
    EXPECT_LE(turningStep, 1.3f * stillStep);
}

INSTANTIATE_TEST_SUITE_P(Tones, HostedHeadTrackingSmoothness,
                         ::testing::Values(SmoothnessCase{"Binaural(HPL)", 100.0},
                                           SmoothnessCase{"Binaural(HPL)", 1000.0},
                                           SmoothnessCase{"Binaural(HRTF)", 100.0},
                                           SmoothnessCase{"Binaural(HRTF)", 1000.0}),
                         [](const auto& tone)
                         {
                             return juce::String(tone.param.output).retainCharacters("HPLRTF").toStdString() +
                                    "_" + std::to_string(int(tone.param.frequencyHz)) + "Hz";
                         });

} // namespace
