/*
 * Supports hosted tests: it locates the built VST3 bundle, loads it through the hosting layer, and
 * finds or sets parameters by identifier. measureSteadyOutputRms feeds a 1 kHz tone and pumps the
 * message loop between blocks. It waits until the output has been audible for twenty consecutive
 * blocks, then accumulates squared samples per output channel over the measured blocks.
 */
#include "support/HostedPlugin.h"
#include "support/MessageLoop.h"

#include "Vst3Host.h"

#include <gtest/gtest.h>

namespace vantortest
{

juce::File getBuiltVst3Bundle()
{
    // The build puts the library at <bundle>/Contents/x86_64-linux/.
    return juce::File(VANTOR_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
}

juce::PluginDescription describeBuiltPlugin()
{
    // Loads a whole instance at 48 kHz with 512-sample blocks only to read its description.
    return brisel::hosting::loadPlugin(getBuiltVst3Bundle(), 48000.0, 512).description;
}

std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin(double sampleRate, int blockSize)
{
    return brisel::hosting::loadPlugin(getBuiltVst3Bundle(), sampleRate, blockSize).instance;
}

juce::AudioProcessorParameter& findParameter(juce::AudioPluginInstance& plugin, const juce::String& id)
{
    if (auto* parameter = brisel::hosting::findParameter(plugin, id))
        return *parameter;
    throw std::runtime_error("no parameter " + id.toStdString());
}

void setParameterText(juce::AudioPluginInstance& plugin, const juce::String& id, const juce::String& text)
{
    auto& parameter = findParameter(plugin, id);
    // The begin and end gestures around the change mirror how a host reports a user edit. The
    // parameter itself converts the text into its 0..1 value.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(parameter.getValueForText(text));
    parameter.endChangeGesture();
}

std::vector<float> measureSteadyOutputRms(juce::AudioPluginInstance& plugin, int blockSize,
                                          int measuredBlocks)
{
    // processBlock reads and writes the same buffer, so it needs as many channels as the larger of
    // the input and output counts.
    const auto numChannels =
        juce::jmax(plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer(numChannels, blockSize);
    juce::MidiBuffer midi;
    const auto sampleRate = plugin.getSampleRate();
    long long sampleIndex = 0;

    auto processToneBlock = [&]
    {
        for (int i = 0; i < blockSize; ++i, ++sampleIndex)
        {
            // sampleIndex keeps running across blocks, so the tone's phase carries over and block
            // joins stay continuous.
            const auto tone =
                0.25f * static_cast<float>(std::sin(juce::MathConstants<double>::twoPi * 1000.0 *
                                                    static_cast<double>(sampleIndex) / sampleRate));
            for (int channel = 0; channel < numChannels; ++channel)
                buffer.setSample(channel, i, tone);
        }
        plugin.processBlock(buffer, midi);
    };

    // Wait for the graph, then let its 50 ms fade-in and the panner's 50 ms ramps settle.
    int audibleBlocks = 0;
    const auto settled = pumpMessagesUntil(
        [&]
        {
            processToneBlock();
            // Any silent block resets the run, so the twenty blocks must be consecutive. At 512
            // samples and 48 kHz that is about 213 ms of sound.
            audibleBlocks = buffer.getMagnitude(0, blockSize) > 0.0f ? audibleBlocks + 1 : 0;
            return audibleBlocks >= 20;
        },
        2000);
    // Thrown when pumpMessagesUntil gives up within its limit of 2000 without the output ever
    // becoming steadily audible.
    if (!settled)
        throw std::runtime_error("the plug-in stayed silent");

    std::vector<double> sumOfSquares(static_cast<size_t>(plugin.getTotalNumOutputChannels()));
    for (int block = 0; block < measuredBlocks; ++block)
    {
        processToneBlock();
        for (size_t channel = 0; channel < sumOfSquares.size(); ++channel)
            for (int i = 0; i < blockSize; ++i)
                sumOfSquares[channel] += juce::square(buffer.getSample(static_cast<int>(channel), i));
    }

    std::vector<float> rms;
    for (const auto sum : sumOfSquares)
        rms.push_back(static_cast<float>(std::sqrt(sum / (measuredBlocks * blockSize))));
    return rms;
}

} // namespace vantortest
