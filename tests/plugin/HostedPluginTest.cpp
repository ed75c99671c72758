// The built VST3 bundle loaded in-process through JUCE's VST3 hosting, as a host would load it.
#include "support/HostedPlugin.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using juce::AudioChannelSet;

// Checks identity twice: once as describeBuiltPlugin reports it without an instance, and once as a
// loaded instance reports it; the names must agree.
TEST(HostedPlugin, ReportsIdentityAndCategory)
{
    const auto description = vantortest::describeBuiltPlugin();

    EXPECT_EQ(description.name, "Vantor Pocket");
    EXPECT_EQ(description.manufacturerName, "Brisel");
    EXPECT_EQ(description.version, "1.11.0");
    EXPECT_EQ(description.category, "Spatial|Fx|Ambisonic|Up-Downmix");
    EXPECT_FALSE(description.isInstrument);
    EXPECT_EQ(description.pluginFormatName, "VST3");

    auto plugin = vantortest::loadBuiltPlugin();
    EXPECT_EQ(plugin->getName(), "Vantor Pocket");
    EXPECT_FALSE(plugin->acceptsMidi());
    EXPECT_FALSE(plugin->producesMidi());
    EXPECT_EQ(plugin->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE(plugin->hasEditor());
    // No tail and no latency are reported, so the output lines up sample for sample with the
    // input.
    EXPECT_EQ(plugin->getLatencySamples(), 0);
}

// One input layout, one output layout, and whether setBusesLayout must accept the pair.
struct BusCase
{
    AudioChannelSet input;
    AudioChannelSet output;
    bool accepted;
};

class HostedPluginBuses : public ::testing::TestWithParam<BusCase>
{
};

TEST_P(HostedPluginBuses, AcceptsOnlyOneOrTwoChannelsEachSide)
{
    const auto& busCase = GetParam();
    auto plugin = vantortest::loadBuiltPlugin();

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(busCase.input);
    layout.outputBuses.add(busCase.output);

    EXPECT_EQ(plugin->setBusesLayout(layout), busCase.accepted)
        << busCase.input.getDescription() << " -> " << busCase.output.getDescription();
    // Channel counts are compared only for an accepted layout; a refused one checks nothing
    // further.
    if (busCase.accepted)
    {
        EXPECT_EQ(plugin->getMainBusNumInputChannels(), busCase.input.size());
        EXPECT_EQ(plugin->getMainBusNumOutputChannels(), busCase.output.size());
    }
}

// All four pairs of mono and stereo are accepted; each refused case has a three- or four-channel
// bus on one side.
INSTANTIATE_TEST_SUITE_P(
    Layouts, HostedPluginBuses,
    ::testing::Values(BusCase{AudioChannelSet::mono(), AudioChannelSet::mono(), true},
                      BusCase{AudioChannelSet::mono(), AudioChannelSet::stereo(), true},
                      BusCase{AudioChannelSet::stereo(), AudioChannelSet::mono(), true},
                      BusCase{AudioChannelSet::stereo(), AudioChannelSet::stereo(), true},
                      BusCase{AudioChannelSet::createLCR(), AudioChannelSet::stereo(), false},
                      BusCase{AudioChannelSet::stereo(), AudioChannelSet::createLCR(), false},
                      BusCase{AudioChannelSet::stereo(), AudioChannelSet::quadraphonic(), false}));

TEST(HostedPlugin, StateSurvivesSaveRestoreAndSaveAgain)
{
    auto original = vantortest::loadBuiltPlugin();
    juce::MemoryBlock saved;
    original->getStateInformation(saved);
    // A non-empty state keeps the equality at the end from passing on two empty blocks.
    ASSERT_GT(saved.getSize(), 0u);

    auto restored = vantortest::loadBuiltPlugin();
    restored->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    vantortest::pumpMessages(50); // the plug-in applies a restore later on the message thread

    juce::MemoryBlock resaved;
    restored->getStateInformation(resaved);
    // The state must match byte for byte after passing through a second instance.
    EXPECT_EQ(resaved, saved);
}

TEST(HostedPlugin, ClipsLoudOutputToPlusMinusTwo)
{
    auto plugin = vantortest::loadBuiltPlugin();
    plugin->prepareToPlay(48000.0, 512);

    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    float loudest = 0.0f;
    // The first graph is built on the message thread, then fades in over 50 ms.
    for (int block = 0; block < 200 && loudest < 2.0f; ++block)
    {
        // The loop runs at most 200 blocks and stops once a sample reaches 2; pumping messages
        // before each block lets the first graph be built.
        vantortest::pumpMessages(5);
        // A ±40 square wave that flips every 24 samples: a 48-sample period, or 1 kHz at 48000 Hz,
        // far above the ceiling.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample(channel, i, (i / 24) % 2 == 0 ? 40.0f : -40.0f);
        plugin->processBlock(buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto sample = buffer.getSample(channel, i);
                ASSERT_TRUE(std::isfinite(sample));
                // Every block is checked, including those during the fade-in.
                ASSERT_LE(std::abs(sample), 2.0f);
                loudest = juce::jmax(loudest, std::abs(sample));
            }
    }
    // Exactly 2.0: the ceiling is reached and not merely stayed under, so the signal really was
    // clipped.
    EXPECT_EQ(loudest, 2.0f);

    plugin->releaseResources();
}

} // namespace
