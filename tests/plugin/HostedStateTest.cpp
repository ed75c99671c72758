// Saved states through the built VST3: a round trip through fresh instances is byte-identical and
// keeps the configuration flags and the parameters, also when restored at another sample rate.
#include "support/HostedState.h"
#include "plugin/PluginProcessor.h"
#include "shared/ConfigStateProperties.h"
#include "support/HostedPlugin.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
namespace Config = brisel::ConfigStateProperties;

juce::MemoryBlock saveState(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation(block);
    return block;
}

/** Restores the blob and waits for the plug-in's deferred restoreAndWait to have run. */
void restoreAndWait(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& blob,
             const std::function<bool()>& restored)
{
    plugin.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
    ASSERT_TRUE(vantortest::pumpMessagesUntil(restored, 2000)) << "the state was not restored";
}

TEST(HostedState, FlagsAndParametersSurviveFreshInstancesByteForByte)
{
    // Only the editor sets the flags: the host gets them in a state saved by the processor itself.
    brisel::VantorAudioProcessor source;
    source.getConfigState().setProperty(Config::isDark, true, nullptr);
    source.getConfigState().setProperty(Config::isAdvanced, true, nullptr);
    for (const auto& [id, text] :
         {std::pair{"Panner3D_X", "2.5"}, {"MasterGain", "-6"}, {"OutputChannelConfig", "Stereo"}})
        for (auto* parameter : source.getParameters())
            if (dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter)->paramID == id)
                parameter->setValueNotifyingHost(parameter->getValueForText(text));
    juce::MemoryBlock pluginState;
    source.getStateInformation(pluginState);

    auto first = vantortest::loadBuiltPlugin();
    restoreAndWait(*first, vantortest::wrapForHost(pluginState),
            [&]
            { return vantortest::findParameter(*first, "Panner3D_X").getCurrentValueAsText() == "2.50"; });
    const auto saved = saveState(*first);

    auto second = vantortest::loadBuiltPlugin();
    restoreAndWait(*second, saved, [&] { return saveState(*second) == saved; });
    EXPECT_EQ(saveState(*second), saved);

    const auto envelope = vantortest::readPluginEnvelope(saved);
    ASSERT_NE(envelope, nullptr);
    const auto config = juce::parseXML(envelope->getStringAttribute("ConfigState"));
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getStringAttribute("isDark"), "1");
    EXPECT_EQ(config->getStringAttribute("isAdvanced"), "1");

    EXPECT_EQ(vantortest::findParameter(*second, "Panner3D_X").getCurrentValueAsText(), "2.50");
    EXPECT_EQ(vantortest::findParameter(*second, "MasterGain").getCurrentValueAsText(), "-6.0dB");
    EXPECT_EQ(vantortest::findParameter(*second, "OutputChannelConfig").getCurrentValueAsText(), "Stereo");
}

// A far source engages the distance gain and EQ, whose filters depend on the sample rate.
const std::pair<const char*, const char*> farSource[] = {
    {"OutputChannelConfig", "Stereo"}, {"Panner3D_X", "1"}, {"Panner3D_Y", "2.5"}, {"Panner3D_Z", "1"}};

TEST(HostedState, StateSavedAtOneRateRestoresAtAnother)
{
    auto original = vantortest::loadBuiltPlugin(44100.0, 512);
    for (const auto& [id, text] : farSource)
        vantortest::setParameterText(*original, id, text);
    original->prepareToPlay(44100.0, 512);
    vantortest::measureSteadyOutputRms(*original);
    const auto saved = saveState(*original);
    original->releaseResources();

    // Restored while already running at the other rate, with the default layouts.
    auto restored = vantortest::loadBuiltPlugin(96000.0, 512);
    restored->prepareToPlay(96000.0, 512);
    vantortest::measureSteadyOutputRms(*restored);
    restoreAndWait(*restored, saved, [&] { return saveState(*restored) == saved; });

    auto reference = vantortest::loadBuiltPlugin(96000.0, 512);
    for (const auto& [id, text] : farSource)
        vantortest::setParameterText(*reference, id, text);
    reference->prepareToPlay(96000.0, 512);

    // The first measurement lets the restored instance's graph swap finish.
    vantortest::measureSteadyOutputRms(*restored);
    const auto restoredRms = vantortest::measureSteadyOutputRms(*restored);
    const auto referenceRms = vantortest::measureSteadyOutputRms(*reference);
    ASSERT_EQ(restoredRms.size(), 2u);
    for (size_t channel = 0; channel < 2; ++channel)
    {
        EXPECT_GT(referenceRms[channel], 1e-4f);
        EXPECT_NEAR(restoredRms[channel] / referenceRms[channel], 1.0f, 0.01f) << "channel " << channel;
    }
}

} // namespace
