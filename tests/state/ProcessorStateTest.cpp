// The parameter tree inside the plug-in's saved state, and the meters following the chosen layouts.
#include "plugin/PluginProcessor.h"
#include "plugin/PluginStateEnvelope.h"
#include "shared/ParameterIds.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
namespace Ids = brisel::ParameterIds;
using brisel::VantorAudioProcessor;

juce::MemoryBlock saveState(VantorAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return block;
}

// The message queue is flushed after the restore, so any work the restore posts to the message
// thread has run before the test reads values back.
void restoreAndWait(VantorAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    vantortest::flushMessageQueue();
}

// This is a linear search over the host's parameter list by ID. If no parameter matches, it throws
// out_of_range carrying the ID, so a wrong ID fails the test loudly instead of returning a
// dangling reference.
juce::RangedAudioParameter& parameter(VantorAudioProcessor& processor, const juce::String& id)
{
    for (auto* candidate : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(candidate);
            ranged->getParameterID() == id)
            return *ranged;
    throw std::out_of_range(id.toStdString());
}

void setRanged(VantorAudioProcessor& processor, const juce::String& id, float value)
{
    auto& target = parameter(processor, id);
    // The plain value is normalised and sent through setValueNotifyingHost, the same path host
    // automation takes.
    target.setValueNotifyingHost(target.convertTo0to1(value));
}

// The block is a binary-wrapped XML envelope. Its "ProcessorState" attribute holds a whole XML
// document as text, whose root is the parameter tree with one child per parameter, 24 in all.
TEST(ProcessorState, SavedStateCarriesTheParameterTree)
{
    VantorAudioProcessor processor;
    const auto block = saveState(processor);
    const auto envelope =
        juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(envelope, nullptr);

    const auto text = envelope->getStringAttribute("ProcessorState");
    EXPECT_TRUE(text.startsWith("<?xml"));
    const auto tree = juce::parseXML(text);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getTagName(), "Parameters");
    EXPECT_EQ(tree->getNumChildElements(), 24);
}

TEST(ProcessorState, RestoresEveryParameterExactly)
{
    // Every value here differs from the parameter's default, so a restore that silently fell back
    // to defaults cannot pass the check below.
    const std::pair<const juce::String*, float> changed[] = {
        {&Ids::wChannelGain, -1.7f},
        {&Ids::masterGain, -7.3f},
        {&Ids::transcodingOrder, 3.0f},
        {&Ids::panner3DX, 1.234567f},
        {&Ids::panner3DY, -2.5f},
        {&Ids::panner3DZ, 0.3333333f},
        {&Ids::panner3DYaw, 1.1f},
        {&Ids::panner3DPitch, -0.4f},
        {&Ids::panner3DRoll, 3.0f},
        {&Ids::width, 2.2f},
        {&Ids::height, 0.1f},
        {&Ids::depth, 2.9f},
        {&Ids::widthHeightLink, 1.0f},
        {&Ids::heightDepthLink, 1.0f},
        {&Ids::depthWidthLink, 1.0f},
        {&Ids::distanceGainAttStart, 0.7f},
        {&Ids::distanceGainAttEnd, 9.5f},
        {&Ids::distanceGainAttCurve, 0.0f},
        {&Ids::distanceEqGainAttStart, 2.0f},
        {&Ids::distanceEqGainAttEnd, 3.1f},
        {&Ids::distanceEqGainAttCurve, 1.0f},
        {&Ids::distanceAttLink, 1.0f},
        {&Ids::inputChannelConfig, 1.0f},
        {&Ids::outputChannelConfig, 1.0f},
    };

    VantorAudioProcessor source;
    for (const auto& [id, value] : changed)
        setRanged(source, *id, value);
    const auto saved = saveState(source);

    VantorAudioProcessor target;
    restoreAndWait(target, saved);

    for (const auto& [id, value] : changed)
    {
        auto& restored = parameter(target, *id);
        EXPECT_NE(restored.getValue(), restored.getDefaultValue()) << *id << " must differ from its default";
        // Normalised values are compared exactly, so the save and load path must not lose any
        // bits, including on awkward values such as 1.234567.
        EXPECT_EQ(restored.getValue(), parameter(source, *id).getValue()) << *id;
    }
    // Choice indices 0, 1 and 1 must read back as the matching texts, which confirms that indices
    // map to the same entries after a restore.
    EXPECT_EQ(parameter(target, Ids::distanceGainAttCurve).getCurrentValueAsText(), "Off");
    EXPECT_EQ(parameter(target, Ids::distanceEqGainAttCurve).getCurrentValueAsText(), "Linear");
    EXPECT_EQ(parameter(target, Ids::outputChannelConfig).getCurrentValueAsText(), "Stereo");
    // Saving the restored processor must give the identical byte block, so a save followed by a
    // load is lossless.
    EXPECT_EQ(saveState(target), saved);
}

// The saved tree is edited so that X holds "nan" and height holds "-inf". The target sets X to -2
// before the restore, and X must still be -2 afterwards. Height must stay at its default of 1
// rather than being clamped to its minimum of 0, which shows that "-inf" is also rejected, leaving
// the current value in place. Width at 2 proves that the valid entries still load.
TEST(ProcessorState, ValuesThatAreNoNumberKeepTheCurrentOnes)
{
    VantorAudioProcessor source;
    setRanged(source, Ids::width, 2.0f);
    setRanged(source, Ids::panner3DX, 1.0f);
    const auto saved = saveState(source);
    auto envelope =
        juce::AudioProcessor::getXmlFromBinary(saved.getData(), static_cast<int>(saved.getSize()));
    auto tree = juce::ValueTree::fromXml(envelope->getStringAttribute("ProcessorState"));
    // Each child of the parameter tree carries "id" and "value" properties, which is how a single
    // parameter's entry is found and overwritten.
    tree.getChildWithProperty("id", Ids::panner3DX).setProperty("value", "nan", nullptr);
    tree.getChildWithProperty("id", Ids::height).setProperty("value", "-inf", nullptr);
    envelope->setAttribute("ProcessorState", tree.toXmlString());
    juce::MemoryBlock blob;
    // The edited envelope is wrapped back into the same binary form that getStateInformation
    // produces, so setStateInformation accepts it.
    juce::AudioProcessor::copyXmlToBinary(*envelope, blob);

    VantorAudioProcessor target;
    setRanged(target, Ids::panner3DX, -2.0f);
    restoreAndWait(target, blob);

    EXPECT_FLOAT_EQ(parameter(target, Ids::width).convertFrom0to1(parameter(target, Ids::width).getValue()),
                    2.0f);
    EXPECT_FLOAT_EQ(
        parameter(target, Ids::panner3DX).convertFrom0to1(parameter(target, Ids::panner3DX).getValue()),
        -2.0f);
    EXPECT_FLOAT_EQ(parameter(target, Ids::height).getValue(),
                    parameter(target, Ids::height).getDefaultValue());
}

// With default settings, the meters show 1 input and 2 output channels. After the input is set to
// index 1 and the output to index 0, they show 2 and 1. There is no message flush between setting
// and reading, so the meter counts must follow the layout parameters at once.
TEST(ProcessorState, MetersShowTheChannelsOfTheChosenLayouts)
{
    VantorAudioProcessor processor;
    juce::Array<float> levels;

    processor.getInputPeakLevels(levels);
    EXPECT_EQ(levels.size(), 1) << "Mono input";
    processor.getOutputRMSLevels(levels);
    EXPECT_EQ(levels.size(), 2) << "Binaural output";

    setRanged(processor, Ids::inputChannelConfig, 1.0f);  // Stereo
    setRanged(processor, Ids::outputChannelConfig, 0.0f); // Mono
    processor.getInputRMSLevels(levels);
    EXPECT_EQ(levels.size(), 2);
    processor.getOutputPeakLevels(levels);
    EXPECT_EQ(levels.size(), 1);
}

} // namespace
