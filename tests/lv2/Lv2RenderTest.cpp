// The LV2 build sounds exactly like the VST3 build: the same signal with the same settings, once
// through the built VST3 in JUCE's VST3 hosting and once through the built LV2 in the lilv-based host.
#include "lv2/BuiltLv2Plugin.h"
#include "lv2/SettledRender.h"

#include "state/ParameterIds.h"
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
namespace ids = brisel::ParameterIds;

struct Setting
{
    const juce::String& id;
    const char* text;
};

class Lv2MatchesVst3 : public ::testing::TestWithParam<const char*>
{
protected:
    // A stereo source off to the right, above and turned, so that position, rotation and layout all
    // shape the output.
    std::vector<Setting> settings() const
    {
        return {{ids::inputChannelConfig, "Stereo"},
                {ids::outputChannelConfig, GetParam()},
                {ids::panner3DX, "1.5"},
                {ids::panner3DY, "0.5"},
                {ids::panner3DZ, "0.25"},
                {ids::panner3DYaw, "30"}};
    }

    const juce::AudioBuffer<float> signal = vantortest::makeComparisonSignal(24 * 1024);
};

TEST_P(Lv2MatchesVst3, WithinAMillionthOfThePeak)
{
    auto vst3 =
        vantortest::loadBuiltPlugin(vantortest::settledRenderSampleRate, vantortest::settledRenderBlockSize);
    for (const auto& setting : settings())
        vantortest::setParameterText(*vst3, setting.id, setting.text);
    vst3->prepareToPlay(vantortest::settledRenderSampleRate, vantortest::settledRenderBlockSize);
    juce::MidiBuffer midi;
    const auto expected = vantortest::renderSettled(
        [&](juce::AudioBuffer<float>& block) { vst3->processBlock(block, midi); }, 2, signal);
    vst3->releaseResources();

    const vantortest::BuiltLv2World lv2World;
    auto lv2 = lv2World.instantiate(vantortest::settledRenderSampleRate, vantortest::settledRenderBlockSize);
    for (const auto& setting : settings())
        vantortest::setLv2ParameterText(*lv2, lv2World.description, setting.id, setting.text);
    const auto actual = vantortest::renderSettled(
        [&](juce::AudioBuffer<float>& block) { vantortest::processLv2Block(*lv2, block); }, 2, signal);

    const auto peak = expected.getMagnitude(0, expected.getNumSamples());
    ASSERT_GT(peak, 0.01f);
    ASSERT_LT(peak, 1.0f); // below the output clip, where differences would be hidden
    for (int channel = 0; channel < 2; ++channel)
    {
        float largestDifference = 0.0f;
        int where = 0;
        for (int i = 0; i < expected.getNumSamples(); ++i)
        {
            const auto difference = std::abs(actual.getSample(channel, i) - expected.getSample(channel, i));
            if (difference > largestDifference)
            {
                largestDifference = difference;
                where = i;
            }
        }
        EXPECT_LE(largestDifference, 1e-6f * peak) << "channel " << channel << " at sample " << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, Lv2MatchesVst3, ::testing::Values("Binaural(HPL)", "Stereo", "Binaural(HRTF)"),
                         [](const auto& testInfo)
                         {
                             return juce::String(testInfo.param)
                                 .retainCharacters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
                                 .toStdString();
                         });

} // namespace
