// The LV2 build loaded the way the renderer loads a plug-in (tools/hosting: a juce::AudioPluginInstance
// over the lilv-based host): the hosted parameters take texts as for the VST3, a mono input bus feeds
// the first LV2 input, and the sound equals the VST3's.
#include "lv2/BuiltLv2Plugin.h"
#include "lv2/SettledRender.h"

#include "shared/ParameterIds.h"
#include "support/HostedPlugin.h"

#include "Vst3Host.h"

#include <gtest/gtest.h>

namespace
{
namespace ids = brisel::ParameterIds;

// One layout under test: the choice labels given to the input and output channel-config
// parameters.
struct Case
{
    const char* input;
    const char* output;
};

class Lv2AsHostedPlugin : public ::testing::TestWithParam<Case>
{
protected:
    // Applies the case's layout and settings, then renders the shared signal after settling. The
    // same steps run for the VST3 and for the LV2, so the two outputs can be compared sample by
    // sample.
    juce::AudioBuffer<float> render(juce::AudioPluginInstance& plugin)
    {
        // "Mono" gives a one-channel input bus and any other label gives two; canonicalChannelSet
        // maps 1 to mono and 2 to stereo.
        const auto numInputs = juce::String(GetParam().input) == "Mono" ? 1 : 2;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(juce::AudioChannelSet::canonicalChannelSet(numInputs));
        layout.outputBuses.add(juce::AudioChannelSet::stereo());
        EXPECT_TRUE(plugin.setBusesLayout(layout));
        // Texts are turned into normalised values through each instance's own getValueForText, as
        // a host's text entry would do.
        for (const auto& [id, text] : {std::pair{ids::inputChannelConfig, juce::String(GetParam().input)},
                                       std::pair{ids::outputChannelConfig, juce::String(GetParam().output)},
                                       std::pair{ids::panner3DX, juce::String("-1.25")},
                                       std::pair{ids::masterGain, juce::String("-3")}})
        {
            // A missing parameter is recorded as a failure, but rendering still goes ahead with
            // that parameter at its default.
            auto* parameter = brisel::hosting::findParameter(plugin, id);
            EXPECT_NE(parameter, nullptr) << id;
            if (parameter != nullptr)
                parameter->setValue(parameter->getValueForText(text));
        }
        // This comes after the layout and parameters, so preparation sees the final configuration.
        plugin.prepareToPlay(vantortest::settledRenderSampleRate, vantortest::settledRenderBlockSize);
        juce::MidiBuffer midi;
        // The block always has two channels, which is enough for the stereo output bus.
        auto output = vantortest::renderSettled(
            [&](juce::AudioBuffer<float>& block) { plugin.processBlock(block, midi); }, 2, signal);
        // Releasing here leaves the instance unprepared again once the render is done.
        plugin.releaseResources();
        return output;
    }

    // There are 8192 samples, divisible by the 512-sample block, so no block in the render is
    // partial.
    const juce::AudioBuffer<float> signal = vantortest::makeComparisonSignal(8 * 1024);
};

TEST_P(Lv2AsHostedPlugin, SoundsLikeTheVst3)
{
    // The VST3 render is the reference that the LV2 render must match.
    auto vst3 =
        brisel::hosting::loadPlugin(vantortest::getBuiltVst3Bundle(), vantortest::settledRenderSampleRate,
                                    vantortest::settledRenderBlockSize);
    const auto expected = render(*vst3.instance);

    auto lv2 =
        brisel::hosting::loadPlugin(juce::File(VANTOR_LV2_BUNDLE_DIR), vantortest::settledRenderSampleRate,
                                    vantortest::settledRenderBlockSize);
    EXPECT_EQ(lv2.description.pluginFormatName, "LV2");
    EXPECT_EQ(lv2.description.name, vst3.description.name);
    EXPECT_EQ(lv2.description.version, vst3.description.version);
    const auto actual = render(*lv2.instance);

    // The tolerance scales with the reference peak: a peak of 0.5 allows 5e-7 per sample. The peak
    // must also clear 0.01, so two silent renders cannot pass as equal.
    const auto peak = expected.getMagnitude(0, expected.getNumSamples());
    ASSERT_GT(peak, 0.01f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_NEAR(actual.getSample(channel, i), expected.getSample(channel, i), 1e-6f * peak)
                << "channel " << channel << ", sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Layouts, Lv2AsHostedPlugin,
                         ::testing::Values(Case{"Mono", "Binaural(HPL)"}, Case{"Stereo", "Stereo"}),
                         [](const auto& testInfo)
                         {
                             // Test names may hold only letters, digits and underscores; "Mono",
                             // "To" and "Binaural(HPL)" become "MonoToBinauralHPL".
                             return juce::String(testInfo.param.input + juce::String("To") +
                                                 testInfo.param.output)
                                 .retainCharacters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
                                 .toStdString();
                         });

} // namespace
