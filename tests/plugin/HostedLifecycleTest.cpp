// The built VST3 through a host's whole lifecycle: many instances in a row, prepare/release at every
// common sample rate and block size with block sizes that change every call, processing before any
// layout change, and destruction while a state restore is still queued.
#include "support/HostedPlugin.h"
#include "support/MessageLoop.h"
#include "support/OutputChecks.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using vantortest::OutputFindings;

const double sampleRates[] = {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0};
const int maximumBlockSizes[] = {1, 16, 64, 512, 4096, 8192};

void fillTone(juce::AudioBuffer<float>& buffer, long long& sampleIndex)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i, ++sampleIndex)
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample(channel, i, 0.5f * std::sin(0.03f * static_cast<float>(sampleIndex % 20000)));
}

/** A tone played through the plug-in in blocks of random size from 1 to the prepared maximum, with
    the message loop running every 10 ms of audio as it would beside a host's audio thread. */
class VaryingBlockPlayer
{
public:
    VaryingBlockPlayer(juce::AudioPluginInstance& pluginToPlay, int maximumBlockSize, unsigned seed)
        : plugin(pluginToPlay), sizes(1, maximumBlockSize), random(seed), buffer(2, maximumBlockSize)
    {
    }

    void play(double seconds)
    {
        const auto end = sampleIndex + static_cast<long long>(seconds * plugin.getSampleRate());
        while (sampleIndex < end)
        {
            if (sampleIndex >= nextMessages)
            {
                vantortest::pumpMessages(1);
                nextMessages = sampleIndex + static_cast<long long>(0.01 * plugin.getSampleRate());
            }
            buffer.setSize(2, sizes(random), false, false, true);
            fillTone(buffer, sampleIndex);
            plugin.processBlock(buffer, midi);
            findings.inspect(buffer, 2);
        }
    }

    /** Plays on until the output is audible (the graph and its responses load on other threads, in
        real time); false if it stays silent for two seconds. */
    bool playUntilAudible()
    {
        const auto audibleBefore = findings.audibleBlocks;
        return vantortest::pumpMessagesUntil(
            [&]
            {
                play(0.005);
                return findings.audibleBlocks > audibleBefore;
            },
            2000);
    }

    OutputFindings findings;

private:
    juce::AudioPluginInstance& plugin;
    std::uniform_int_distribution<int> sizes;
    std::mt19937 random;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    long long sampleIndex = 0;
    long long nextMessages = 0;
};

TEST(HostedLifecycle, HundredInstancesInARow)
{
    for (int round = 0; round < 100; ++round)
    {
        auto plugin = vantortest::loadBuiltPlugin();
        ASSERT_NE(plugin, nullptr) << "round " << round;
        // Every tenth instance also gets its first graph built and runs audio before it goes.
        if (round % 10 == 0)
        {
            plugin->prepareToPlay(48000.0, 512);
            VaryingBlockPlayer player(*plugin, 512, static_cast<unsigned>(round));
            EXPECT_TRUE(player.playUntilAudible()) << "round " << round;
            EXPECT_EQ(player.findings.nonFiniteSamples + player.findings.samplesBeyondClip, 0)
                << "round " << round;
            plugin->releaseResources();
        }
    }
}

// Every pair of rate and maximum block size, on one instance as a host that changes its audio
// settings would; block sizes change every call. Each pair plays 60 ms (beyond any 50 ms ramp)
// and then until the output is audible, which shows that the graph runs again after each prepare.
TEST(HostedLifecycle, PrepareAndReleaseAtEveryRateAndBlockSize)
{
    auto plugin = vantortest::loadBuiltPlugin();
    unsigned seed = 0;
    for (const auto sampleRate : sampleRates)
        for (const auto maximumBlockSize : maximumBlockSizes)
        {
            const auto where = juce::String(sampleRate) + " Hz, up to " + juce::String(maximumBlockSize);
            plugin->prepareToPlay(sampleRate, maximumBlockSize);
            VaryingBlockPlayer player(*plugin, maximumBlockSize, ++seed);
            player.play(0.06);
            EXPECT_TRUE(player.playUntilAudible()) << where;
            plugin->releaseResources();

            EXPECT_EQ(player.findings.nonFiniteSamples, 0) << where;
            EXPECT_EQ(player.findings.samplesBeyondClip, 0) << where;
        }
}

TEST(HostedLifecycle, ProcessesRightAfterConstructionBeforeAnyLayoutChange)
{
    auto plugin = vantortest::loadBuiltPlugin();
    plugin->prepareToPlay(44100.0, 256);
    VaryingBlockPlayer player(*plugin, 256, 3);
    player.play(0.02); // very likely before the first graph exists
    EXPECT_TRUE(player.playUntilAudible());
    EXPECT_EQ(player.findings.nonFiniteSamples + player.findings.samplesBeyondClip, 0);
    plugin->releaseResources();
}

TEST(HostedLifecycle, DestroyedWhileAStateRestoreIsQueued)
{
    juce::MemoryBlock saved;
    {
        auto source = vantortest::loadBuiltPlugin();
        vantortest::setParameterText(*source, "Panner3D_X", "2");
        source->getStateInformation(saved);
    }

    for (int round = 0; round < 5; ++round)
    {
        auto doomed = vantortest::loadBuiltPlugin();
        doomed->prepareToPlay(48000.0, 512);
        doomed->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        doomed.reset(); // the restore is still queued on the message thread
        vantortest::pumpMessages(20);
    }

    // The plug-in still loads and restores normally afterwards.
    auto survivor = vantortest::loadBuiltPlugin();
    survivor->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_TRUE(vantortest::pumpMessagesUntil(
        [&] { return vantortest::findParameter(*survivor, "Panner3D_X").getCurrentValueAsText() == "2.00"; },
        2000));
}

} // namespace
