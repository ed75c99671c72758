// Loading a project through the built VST3: the restore is applied inside the host's call, so the host
// records no edits or gestures, reads back exactly what it stored, and the first block it renders
// after preparing already plays the restored configuration.
#include "support/HostedPlugin.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
/** What the host hears from the plug-in's edit controller: edits and gestures. The host's own refresh of
    its parameter cache while it restores also reaches listeners, on the host's thread inside the call;
    an edit from the plug-in arrives on the plug-in's thread or after the call. */
class EditCounter : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override
    {
        if (callReturned || !juce::MessageManager::existsAndIsCurrentThread())
            ++edits;
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int) override { ++gestures; }

    std::atomic<bool> callReturned{false};
    std::atomic<int> edits{0};
    std::atomic<int> gestures{0};
};

const std::pair<const char*, const char*> storedSettings[] = {{"OutputChannelConfig", "Stereo"},
                                                              {"Panner3D_X", "1.5"},
                                                              {"Panner3D_Z", "-1"},
                                                              {"Panner3D_YAW", "30"},
                                                              {"MasterGain", "-3"},
                                                              {"DistanceGainAttCurve", "Linear"}};

std::unique_ptr<juce::AudioPluginInstance> configuredPlugin()
{
    auto plugin = vantortest::loadBuiltPlugin();
    for (const auto& [id, text] : storedSettings)
        vantortest::setParameterText(*plugin, id, text);
    return plugin;
}

juce::MemoryBlock save(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation(block);
    return block;
}

void restore(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& blob)
{
    plugin.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
}

TEST(HostedStateRecall, TheHostSeesNoEditsAndReadsBackWhatItStored)
{
    const auto source = configuredPlugin();
    const auto stored = save(*source);

    auto loaded = vantortest::loadBuiltPlugin();
    EditCounter counter;
    loaded->addListener(&counter);
    restore(*loaded, stored);
    counter.callReturned = true;
    const auto readBack = save(*loaded);
    // Anything the plug-in would still send later has time to arrive.
    vantortest::pumpMessages(300 * vantortest::slowBuildFactor);
    loaded->removeListener(&counter);

    EXPECT_EQ(counter.edits.load(), 0);
    EXPECT_EQ(counter.gestures.load(), 0);
    EXPECT_EQ(readBack, stored) << "read right after the restore";
    for (const auto& [id, text] : storedSettings)
        EXPECT_EQ(vantortest::findParameter(*loaded, id).getCurrentValueAsText(),
                  vantortest::findParameter(*source, id).getCurrentValueAsText())
            << id;
}

juce::AudioBuffer<float> renderTone(juce::AudioPluginInstance& plugin, int numBlocks)
{
    constexpr int blockSize = 512;
    juce::AudioBuffer<float> output(2, numBlocks * blockSize);
    juce::AudioBuffer<float> block(2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < numBlocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto tone = 0.3f * float(std::sin(0.13 * (b * blockSize + i)));
            block.setSample(0, i, tone);
            block.setSample(1, i, -tone);
        }
        plugin.processBlock(block, midi);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom(channel, b * blockSize, block, channel, 0, blockSize);
    }
    return output;
}

// Restored, prepared and rendered at once, as a host loads a project and exports it: the blocks are
// those of an instance set up by hand, from the first one on; no default graph fades out first.
TEST(HostedStateRecall, TheFirstBlockAfterPreparePlaysTheRestoredConfiguration)
{
    const auto stored = save(*configuredPlugin());

    auto loaded = vantortest::loadBuiltPlugin();
    restore(*loaded, stored);
    loaded->prepareToPlay(48000.0, 512);
    const auto restoredOutput = renderTone(*loaded, 12);

    auto byHand = configuredPlugin();
    byHand->prepareToPlay(48000.0, 512);
    const auto expected = renderTone(*byHand, 12);

    ASSERT_GT(expected.getMagnitude(0, 0, 512), 0.0f) << "the first block is silent";
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ(restoredOutput.getSample(channel, i), expected.getSample(channel, i))
                << "channel " << channel << ", sample " << i;
}

} // namespace
