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
using vantortest::hostBlockSize;
using vantortest::hostSampleRate;
constexpr int steadyBlocks = 24;      // 256 ms of settled tone before each switch
constexpr float quietLevel = 0.004f;  // the fade's floor, about -40 dB below the tone
// A switch shows as a stretch this long at the floor: the new graph may be published the very block the
// old one has faded out, so a whole quiet block is not guaranteed; the steady tone never has one.
constexpr int quietStretch = 64;
constexpr int maximumSeconds = 240;

/** Plays a tone through the plug-in on its own thread, block by block at the pace of real time. */
class RealTimePlayer
{
public:
    explicit RealTimePlayer(juce::AudioPluginInstance& pluginToPlay)
        : plugin(pluginToPlay), recorded(2, int(hostSampleRate) * maximumSeconds)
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
        juce::AudioBuffer<float> block(2, hostBlockSize);
        juce::MidiBuffer midi;
        auto deadline = std::chrono::steady_clock::now();
        const auto blockDuration = std::chrono::microseconds(int64_t(1.0e6 * hostBlockSize / hostSampleRate));
        while (running && numRecorded + hostBlockSize <= recorded.getNumSamples())
        {
            const auto start = numRecorded.load();
            for (int i = 0; i < hostBlockSize; ++i)
            {
                const auto tone =
                    0.5f * float(std::sin(juce::MathConstants<double>::twoPi * 100.0 * (start + i) / hostSampleRate));
                block.setSample(0, i, tone);
                block.setSample(1, i, tone);
            }
            plugin.processBlock(block, midi);
            for (int channel = 0; channel < 2; ++channel)
                recorded.copyFrom(channel, start, block, channel, 0, hostBlockSize);

            if (hasQuietStretch(block))
            {
                ++quietBlocks;
                blocksSinceQuiet = 0;
            }
            else
            {
                ++blocksSinceQuiet;
            }
            numRecorded = start + hostBlockSize;

            deadline += blockDuration;
            std::this_thread::sleep_until(deadline);
            deadline = std::max(deadline, std::chrono::steady_clock::now());
        }
    }

    static bool hasQuietStretch(const juce::AudioBuffer<float>& block)
    {
        for (int start = 0; start + quietStretch <= block.getNumSamples(); start += quietStretch / 2)
            if (block.getMagnitude(0, start, quietStretch) < quietLevel)
                return true;
        return false;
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

    auto plugin = vantortest::loadBuiltPlugin(hostSampleRate, hostBlockSize);
    vantortest::setParameterText(*plugin, "OutputChannelConfig", "Stereo");
    plugin->prepareToPlay(hostSampleRate, hostBlockSize);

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
    for (const auto* output :
         {"Binaural(HPL)", "Binaural(HRTF)", "Stereo", "Mono", "Binaural(HPL)", "Mono", "Binaural(HRTF)", "Stereo"})
    {
        const auto quietBefore = player.getQuietBlocks();
        switches.push_back(player.getNumRecorded());
        vantortest::setParameterText(*plugin, "OutputChannelConfig", output);
        ASSERT_TRUE(waitForSteadyTone(quietBefore))
            << "no steady tone after switch " << switches.size() - 1 << ", to " << output << ": "
            << player.getQuietBlocks() - quietBefore << " quiet blocks, then " << player.getBlocksSinceQuiet()
            << " loud ones";
        settled.push_back(player.getNumRecorded());
    }
    player.stop();
    plugin->releaseResources();

    const auto& recording = player.getRecording();
    const auto steadyLength = steadyBlocks * hostBlockSize;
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
