// Runs the hosted plug-in over an input like a host's offline bounce.
#include "Renderer.h"

#include <stdexcept>

namespace brisel::render
{
namespace
{
constexpr juce::uint32 pumpIntervalMilliseconds = 10;

void pumpMessages(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

void prepare(juce::AudioPluginInstance& plugin, int numInputChannels, int numOutputChannels,
             double sampleRate, int blockSize)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::canonicalChannelSet(numInputChannels));
    layout.outputBuses.add(juce::AudioChannelSet::canonicalChannelSet(numOutputChannels));
    if (!plugin.setBusesLayout(layout))
        throw std::runtime_error("the plug-in refused " + std::to_string(numInputChannels) + " input and " +
                                 std::to_string(numOutputChannels) + " output channels");
    plugin.setNonRealtime(true);
    // The plug-in is ready when this returns: its graph is built and its responses are loaded.
    plugin.prepareToPlay(sampleRate, blockSize);
}
} // namespace

RenderResult renderThroughPlugin(juce::AudioPluginInstance& plugin, juce::AudioFormatReader& input,
                                 int numOutputChannels, int blockSize, const BlockAutomation& automate,
                                 PendingWavFile& output, ProgressBar& progress)
{
    // The starting values reach the plug-in before it prepares, so its first block already uses them.
    automate(0.0);
    const auto numInputChannels = static_cast<int>(input.numChannels);
    prepare(plugin, numInputChannels, numOutputChannels, input.sampleRate, blockSize);

    juce::AudioBuffer<float> buffer(juce::jmax(numInputChannels, numOutputChannels), blockSize);
    juce::MidiBuffer midi;

    // The output is moved back by the latency the plug-in reports once its graph runs; the input is
    // followed by as much silence so the result is exactly as long as the input.
    const auto latency = static_cast<juce::int64>(plugin.getLatencySamples());
    const auto end = input.lengthInSamples + latency;
    RenderResult result;
    auto lastPump = juce::Time::getMillisecondCounter();
    for (juce::int64 position = 0; position < end; position += blockSize)
    {
        const auto length = static_cast<int>(juce::jmin<juce::int64>(blockSize, end - position));
        buffer.setSize(buffer.getNumChannels(), length, false, false, true);
        buffer.clear();
        input.read(&buffer, 0, length, position, true, true);
        automate(static_cast<double>(position) / input.sampleRate);
        plugin.processBlock(buffer, midi);

        const auto skip = static_cast<int>(juce::jlimit<juce::int64>(0, length, latency - position));
        output.write(buffer, skip, length - skip);
        for (int channel = 0; channel < numOutputChannels; ++channel)
            result.peak = juce::jmax(result.peak, buffer.getMagnitude(channel, skip, length - skip));
        result.numSamples += length - skip;
        progress.update(position + length);

        // Parameter listeners and timers of the plug-in post work to the message thread.
        if (juce::Time::getMillisecondCounter() - lastPump >= pumpIntervalMilliseconds)
        {
            pumpMessages(1);
            lastPump = juce::Time::getMillisecondCounter();
        }
    }
    progress.finish();
    plugin.releaseResources();
    return result;
}
} // namespace brisel::render
