// Sound end to end through the built VST3: a source in the middle stays in the middle, a source on
// the right is louder on the right, in every output layout with two channels.
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
struct SoundCase
{
    const char* input;
    const char* output;
};

class HostedSound : public ::testing::TestWithParam<SoundCase>
{
protected:
    std::vector<float> render(const char* x)
    {
        auto plugin = vantortest::loadBuiltPlugin();
        vantortest::setParameterText(*plugin, "InputChannelConfig", GetParam().input);
        vantortest::setParameterText(*plugin, "OutputChannelConfig", GetParam().output);
        vantortest::setParameterText(*plugin, "Panner3D_X", x);
        plugin->prepareToPlay(48000.0, 512);
        auto rms = vantortest::measureSteadyOutputRms(*plugin);
        plugin->releaseResources();
        return rms;
    }
};

float decibels(float ratio)
{
    return juce::Decibels::gainToDecibels(ratio);
}

TEST_P(HostedSound, CentredSourceIsBalancedAndRightSourceLeansRight)
{
    const auto centred = render("0");
    ASSERT_EQ(centred.size(), 2u);
    EXPECT_GT(centred[0], 1e-3f);
    // The measured head is not perfectly symmetric; the loudspeaker decoders are.
    EXPECT_NEAR(decibels(centred[1] / centred[0]), 0.0f, 1.0f);

    const auto right = render("3");
    EXPECT_GT(decibels(right[1] / right[0]), 6.0f) << GetParam().input << " -> " << GetParam().output;
}

INSTANTIATE_TEST_SUITE_P(Layouts, HostedSound,
                         ::testing::Values(SoundCase{"Mono", "Binaural(HPL)"}, SoundCase{"Mono", "Stereo"},
                                           SoundCase{"Stereo", "Binaural(HPL)"},
                                           SoundCase{"Stereo", "Stereo"}, SoundCase{"Mono", "Binaural(HRTF)"},
                                           SoundCase{"Stereo", "Binaural(HRTF)"}));

TEST(HostedSoundMono, MonoOutputCarriesTheSourceOnItsFirstChannel)
{
    auto plugin = vantortest::loadBuiltPlugin();
    vantortest::setParameterText(*plugin, "OutputChannelConfig", "Mono");
    plugin->prepareToPlay(48000.0, 512);
    const auto rms = vantortest::measureSteadyOutputRms(*plugin);
    EXPECT_GT(rms[0], 1e-3f);
    plugin->releaseResources();
}

class HostedNonFiniteInput : public ::testing::TestWithParam<const char*>
{
};

// A NaN or infinity at the input must not linger in any filter or convolution history: the blocks
// after it sound as before.
TEST_P(HostedNonFiniteInput, LeavesNoTraceInLaterBlocks)
{
    auto plugin = vantortest::loadBuiltPlugin();
    vantortest::setParameterText(*plugin, "OutputChannelConfig", GetParam());
    vantortest::setParameterText(*plugin, "Panner3D_Y", "1.5"); // away from the origin: distance EQ on
    plugin->prepareToPlay(48000.0, 512);
    const auto before = vantortest::measureSteadyOutputRms(*plugin);

    juce::AudioBuffer<float> poisoned(2, 512);
    poisoned.clear();
    poisoned.setSample(0, 100, std::numeric_limits<float>::quiet_NaN());
    poisoned.setSample(1, 200, std::numeric_limits<float>::infinity());
    poisoned.setSample(0, 300, -std::numeric_limits<float>::infinity());
    juce::MidiBuffer midi;
    plugin->processBlock(poisoned, midi);
    for (int channel = 0; channel < plugin->getTotalNumOutputChannels(); ++channel)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE(std::isfinite(poisoned.getSample(channel, i))) << channel << ", " << i;

    const auto after = vantortest::measureSteadyOutputRms(*plugin);
    ASSERT_GT(before[0], 1e-3f);
    for (size_t channel = 0; channel < before.size(); ++channel) // a mono output leaves channel 1 silent
        EXPECT_NEAR(after[channel], before[channel], 0.01f * before[0])
            << GetParam() << ", channel " << channel;
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(Outputs, HostedNonFiniteInput, ::testing::Values("Binaural(HPL)", "Stereo", "Mono",
                                                                                 "Binaural(HRTF)"));

} // namespace
