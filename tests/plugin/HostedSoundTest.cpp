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
                                           SoundCase{"Stereo", "Stereo"}));

TEST(HostedSoundMono, MonoOutputCarriesTheSourceOnItsFirstChannel)
{
    auto plugin = vantortest::loadBuiltPlugin();
    vantortest::setParameterText(*plugin, "OutputChannelConfig", "Mono");
    plugin->prepareToPlay(48000.0, 512);
    const auto rms = vantortest::measureSteadyOutputRms(*plugin);
    EXPECT_GT(rms[0], 1e-3f);
    plugin->releaseResources();
}

} // namespace
