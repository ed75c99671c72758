/*
 * Helpers that drive the built LV2 plug-in through the lilv-based host for the tests. Parameter
 * ids become URIs under the plug-in's URI, and those URIs are looked up in the world's description
 * before a value is sent. Audio runs in place through a scratch output buffer, so callers can use
 * the same block-processing shape as for the VST3.
 */
#include "lv2/BuiltLv2Plugin.h"

#include "lv2/SettledRender.h"

#include <stdexcept>

namespace vantortest
{

// lilv is pointed at the folder that holds the bundle, not at the bundle itself.
std::string getBuiltLv2SearchPath()
{
    return juce::File(VANTOR_LV2_BUNDLE_DIR).getParentDirectory().getFullPathName().toStdString();
}

// For example, "Panner3D_X" becomes builtLv2Uri followed by ":Panner3D_X".
std::string lv2ParameterUri(const juce::String& id)
{
    // JUCE names each parameter under the plug-in's URI.
    return builtLv2Uri + ":" + id.toStdString();
}

std::unique_ptr<brisel::hosting::Lv2Instance> BuiltLv2World::instantiate(double sampleRate,
                                                                         int blockSize) const
{
    return std::make_unique<brisel::hosting::Lv2Instance>(world, builtLv2Uri, sampleRate, blockSize);
}

void setLv2ParameterText(brisel::hosting::Lv2Instance& instance,
                         const brisel::hosting::Lv2PluginDescription& description, const juce::String& id,
                         const juce::String& text)
{
    const auto uri = lv2ParameterUri(id);
    const auto* parameter = description.findParameter(uri);
    if (parameter == nullptr)
        throw std::runtime_error("no LV2 parameter " + uri);
    // A matching choice label takes precedence; any other text is parsed as a number in the
    // parameter's own units.
    const auto choice = parameter->valueOfChoice(text.toStdString());
    instance.setParameter(uri, choice ? *choice : text.getFloatValue());
}

void processLv2Block(brisel::hosting::Lv2Instance& instance, juce::AudioBuffer<float>& buffer)
{
    // The instance reads and writes separate arrays, so outputs go to a scratch buffer and are
    // copied back over the first channels. The caller's buffer needs at least as many channels as
    // the instance has inputs and outputs.
    juce::AudioBuffer<float> outputs(instance.getNumAudioOutputs(), buffer.getNumSamples());
    instance.process(buffer.getArrayOfReadPointers(), outputs.getArrayOfWritePointers(),
                     buffer.getNumSamples());
    for (int channel = 0; channel < outputs.getNumChannels(); ++channel)
        buffer.copyFrom(channel, 0, outputs, channel, 0, buffer.getNumSamples());
}

void settleLv2(brisel::hosting::Lv2Instance& instance)
{
    // The probe block is sized to the instance's input count.
    playUntilSteady([&](juce::AudioBuffer<float>& block) { processLv2Block(instance, block); },
                    instance.getNumAudioInputs());
}

} // namespace vantortest
