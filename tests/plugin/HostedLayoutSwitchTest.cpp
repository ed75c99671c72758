// Switching the output layout while a 100 Hz tone plays in real time through the built VST3: the old
// graph fades out, the output waits in silence until the new graph is ready, and the new one fades in.
// No sample-to-sample step after a switch is larger than the largest step of the steady tone before or
// after it, on an idle machine and on one whose cores are all busy.
#include "support/BusyCores.h"
#include "support/HostedPlugin.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int steadyBlocks = 24;      // 256 ms of settled tone before each switch
constexpr float quietLevel = 0.004f;  // a faded block, about -40 dB below the tone
constexpr int maximumSeconds = 240;

/** Plays a tone through the plug-in on its own thread, block by block at the pace of real time. */
class RealTimePlayer
{
public:
    explicit RealTimePlayer(juce::AudioPluginInstance& pluginToPlay)
        : plugin(pluginToPlay), recorded(2, int(sampleRate) * maximumSeconds)
    {
        thread = std::thread([this] { play(); });
    }

    ~RealTimePlayer() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    int getNumRecorded() const { return numRecorded.load(); }
    int getQuietBlocks() const { return quietBlocks.load(); }
    int getBlocksSinceQuiet() const { return blocksSinceQuiet.load(); }
    const juce::AudioBuffer<float>& getRecording() const { return recorded; }

private:
    void play()
    {
        juce::AudioBuffer<float> block(2, blockSize);
        juce::MidiBuffer midi;
        auto deadline = std::chrono::steady_clock::now();
        const auto blockDuration = std::chrono::microseconds(int64_t(1.0e6 * blockSize / sampleRate));
        while (running && numRecorded + blockSize <= recorded.getNumSamples())
        {
            const auto start = numRecorded.load();
            for (int i = 0; i < blockSize; ++i)
            {
                const auto tone =
                    0.5f * float(std::sin(juce::MathConstants<double>::twoPi * 100.0 * (start + i) / sampleRate));
                block.setSample(0, i, tone);
                block.setSample(1, i, tone);
            }
            plugin.processBlock(block, midi);
            for (int channel = 0; channel < 2; ++channel)
                recorded.copyFrom(channel, start, block, channel, 0, blockSize);

            if (block.getMagnitude(0, blockSize) < quietLevel)
            {
                ++quietBlocks;
                blocksSinceQuiet = 0;
            }
            else
            {
                ++blocksSinceQuiet;
            }
            numRecorded = start + blockSize;

            deadline += blockDuration;
            std::this_thread::sleep_until(deadline);
            deadline = std::max(deadline, std::chrono::steady_clock::now());
        }
    }

    juce::AudioPluginInstance& plugin;
    juce::AudioBuffer<float> recorded;
    std::atomic<int> numRecorded{0};
    std::atomic<int> quietBlocks{0};
    std::atomic<int> blocksSinceQuiet{0};
    std::atomic<bool> running{true};
    std::thread thread;
};

float largestStep(const juce::AudioBuffer<float>& recording, int from, int to)
{
    auto largest = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = std::max(from, 1); i < to; ++i)
            largest = std::max(largest, std::abs(recording.getSample(channel, i) - recording.getSample(channel, i - 1)));
    return largest;
}

class HostedLayoutSwitch : public ::testing::TestWithParam<bool>
{
};

TEST_P(HostedLayoutSwitch, FadesThroughSilenceWithoutAClick)
{
    // A sanitizer build cannot keep real time while every core is busy: the tone would only stutter.
    if (GetParam() && vantortest::slowBuildFactor > 1)
        GTEST_SKIP() << "real time on busy cores needs a build at full speed";
    std::optional<vantortest::BusyCores> load;
    if (GetParam())
        load.emplace();

    auto plugin = vantortest::loadBuiltPlugin(sampleRate, blockSize);
    vantortest::setParameterText(*plugin, "OutputChannelConfig", "Stereo");
    plugin->prepareToPlay(sampleRate, blockSize);

    RealTimePlayer player(*plugin);
    const auto waitForSteadyTone = [&](int quietBlocksBefore)
    {
        return vantortest::pumpMessagesUntil(
            [&] { return player.getQuietBlocks() > quietBlocksBefore && player.getBlocksSinceQuiet() >= steadyBlocks; },
            20000);
    };

    // The tone starts at full level, with no quiet block before it.
    ASSERT_TRUE(waitForSteadyTone(-1)) << "the tone never came";
    EXPECT_EQ(player.getQuietBlocks(), 0) << "a fade-in after prepare";
    std::vector<int> switches{0};
    std::vector<int> settled{player.getNumRecorded()};
    for (const auto* output : {"Binaural(HPL)", "Stereo", "Mono", "Binaural(HPL)", "Mono", "Stereo"})
    {
        const auto quietBefore = player.getQuietBlocks();
        switches.push_back(player.getNumRecorded());
        vantortest::setParameterText(*plugin, "OutputChannelConfig", output);
        ASSERT_TRUE(waitForSteadyTone(quietBefore)) << "no steady tone after switching to " << output;
        settled.push_back(player.getNumRecorded());
    }
    player.stop();
    plugin->releaseResources();

    const auto& recording = player.getRecording();
    const auto steadyLength = steadyBlocks * blockSize;
    for (size_t k = 1; k < switches.size(); ++k)
    {
        const auto steadyBefore = largestStep(recording, settled[k - 1] - steadyLength, switches[k]);
        const auto steadyAfter = largestStep(recording, settled[k] - steadyLength, settled[k]);
        const auto transition = largestStep(recording, switches[k], settled[k] - steadyLength);
        ASSERT_GT(steadyAfter, 0.001f) << "switch " << k;
        RecordProperty("switch" + std::to_string(k) + "StepOverSteady",
                       juce::String(transition / std::max(steadyBefore, steadyAfter), 3).toStdString());
        EXPECT_LE(transition, std::max(steadyBefore, steadyAfter))
            << "switch " << k << ": a step of " << transition << " against steady steps of " << steadyBefore
            << " and " << steadyAfter;
    }
}

INSTANTIATE_TEST_SUITE_P(Machine, HostedLayoutSwitch, ::testing::Values(false, true),
                         [](const auto& testInfo) { return testInfo.param ? "Busy" : "Idle"; });

} // namespace
