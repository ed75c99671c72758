// The LV2 build sounds exactly like the VST3 build: the same signal with the same settings, once
// through the built VST3 in JUCE's VST3 hosting and once through the built LV2 in the lilv-based host.
#include "lv2/BuiltLv2Plugin.h"
#include "lv2/SettledRender.h"

#include "shared/ParameterIds.h"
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

// A host that instantiates and plays at once hears a click at the first sample as it hears the same
// click once the plug-in has run for a second: nothing fades in at the start.
TEST(Lv2Start, AClickAtTheFirstSampleSoundsAsOneInTheSteadyState)
{
    constexpr auto rate = vantortest::settledRenderSampleRate;
    constexpr auto blockSize = vantortest::settledRenderBlockSize;
    const vantortest::BuiltLv2World lv2World;
    auto lv2 = lv2World.instantiate(rate, blockSize);

    const auto later = (static_cast<int>(rate) / blockSize + 1) * blockSize; // a block start after 1 s
    const auto length = static_cast<int>(0.3 * rate);
    juce::AudioBuffer<float> recording(2, later + length);
    juce::AudioBuffer<float> block(2, blockSize);
    for (int start = 0; start < recording.getNumSamples() - blockSize; start += blockSize)
    {
        block.clear();
        if (start == 0 || start == later)
            for (int channel = 0; channel < 2; ++channel)
                block.setSample(channel, 0, 0.8f);
        vantortest::processLv2Block(*lv2, block);
        for (int channel = 0; channel < 2; ++channel)
            recording.copyFrom(channel, start, block, channel, 0, blockSize);
    }

    const auto peak = recording.getMagnitude(later, length - blockSize);
    ASSERT_GT(peak, 0.01f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length - blockSize; ++i)
            ASSERT_NEAR(recording.getSample(channel, i), recording.getSample(channel, later + i), 1e-5f * peak)
                << "channel " << channel << ", sample " << i;
}

} // namespace
