/*
 * Hosts the built plug-in at 48 kHz with 512-sample blocks, with its buses and layout parameters
 * matched, and feeds it blocks from noise or tone sources. Head tracking is set by editing the
 * config state inside the plug-in's saved state and restoring it. processUntilSettled gives one
 * block to every instance in turn, pumping messages between blocks, until a condition has held for
 * 12 blocks in a row. relativeDifference is the usual condition.
 */
#include "plugin/HeadTrackedInstance.h"

#include "Vst3State.h"
#include "support/HostedPlugin.h"
#include "support/MessageLoop.h"

namespace vantortest
{

HeadTrackedInstance::HeadTrackedInstance(const juce::String& input, const juce::String& output)
    : instance(loadBuiltPlugin(trackingSampleRate, trackingBlockSize))
{
    juce::AudioProcessor::BusesLayout layout;
    // Any label other than "Mono" gets stereo buses, so binaural outputs are stereo.
    layout.inputBuses.add(input == "Mono" ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    layout.outputBuses.add(output == "Mono" ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    // The layout must be accepted before the parameters are set and the plug-in prepared.
    if (!instance->setBusesLayout(layout))
        throw std::runtime_error("the plug-in refused the buses");
    setParameterText(*instance, "InputChannelConfig", input);
    setParameterText(*instance, "OutputChannelConfig", output);
    instance->prepareToPlay(trackingSampleRate, trackingBlockSize);
    // Always two channels, whatever the layout.
    buffer.setSize(2, trackingBlockSize);
}

HeadTrackedInstance::~HeadTrackedInstance()
{
    instance->releaseResources();
}

void HeadTrackedInstance::set(const juce::String& id, float value)
{
    // The plug-in reads a number typed for one of its parameters in the parameter's own unit.
    auto& parameter = findParameter(*instance, id);
    // The number is written with 9 decimal places and parsed by the parameter's own text
    // conversion, so the value is in the parameter's unit, not normalised.
    parameter.setValueNotifyingHost(parameter.getValueForText(juce::String(value, 9)));
}

void HeadTrackedInstance::setTracking(const brisel::HeadTrackingSettings& settings)
{
    // Only the config tree inside a copy of the current state is edited; restoring the whole state
    // applies it as a session load would.
    const auto state = brisel::hosting::withEditedConfigState(
        *instance, [&](juce::ValueTree& configState) { settings.writeTo(configState); });
    instance->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
}

void HeadTrackedInstance::trackOn(int port, brisel::tracker::Inversions inversions)
{
    brisel::HeadTrackingSettings settings;
    settings.mode = brisel::HeadTrackingSettings::Mode::osc;
    settings.port = port;
    settings.inversions = inversions;
    setTracking(settings);
}

const juce::AudioBuffer<float>& HeadTrackedInstance::process(const juce::AudioBuffer<float>& input)
{
    // A channel index past the input's last channel is clamped to it, so a mono input fills both
    // channels. The input needs at least trackingBlockSize samples.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.copyFrom(channel, 0, input, juce::jmin(channel, input.getNumChannels() - 1), 0,
                        trackingBlockSize);
    instance->processBlock(buffer, midi);
    // The same buffer is overwritten by the next call.
    return buffer;
}

NoiseBlocks::NoiseBlocks(int numChannels, int seed) : random(seed), block(numChannels, trackingBlockSize) {}

const juce::AudioBuffer<float>& NoiseBlocks::next()
{
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample(channel, i, 0.25f * (2.0f * random.nextFloat() - 1.0f));
    return block;
}

ToneBlocks::ToneBlocks(double frequencyHz, float level)
    : frequency(frequencyHz), amplitude(level), block(2, trackingBlockSize)
{
}

const juce::AudioBuffer<float>& ToneBlocks::next()
{
    // `sample` keeps counting across calls, so the phase continues from block to block; at 1 kHz
    // one period is 48 samples.
    for (int i = 0; i < block.getNumSamples(); ++i, ++sample)
    {
        const auto value = amplitude * static_cast<float>(std::sin(juce::MathConstants<double>::twoPi * frequency *
                                                                   static_cast<double>(sample) / trackingSampleRate));
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            block.setSample(channel, i, value);
    }
    return block;
}

float relativeDifference(const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected,
                         int numChannels)
{
    float difference = 0.0f, peak = 0.0f;
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < expected.getNumSamples(); ++i)
        {
            difference = juce::jmax(difference, std::abs(actual.getSample(channel, i) - expected.getSample(channel, i)));
            peak = juce::jmax(peak, std::abs(expected.getSample(channel, i)));
        }
    // A silent expected output gives the absolute difference rather than dividing by zero; a
    // difference of 0.001 against a peak of 0.5 gives 0.002.
    return peak > 0.0f ? difference / peak : difference;
}

bool processUntilSettled(const std::vector<HeadTrackedInstance*>& instances, InputBlocks& input,
                         const std::function<bool()>& settled, const std::function<void()>& betweenBlocks)
{
    int settledBlocks = 0;
    return pumpMessagesUntil(
        [&]
        {
            if (betweenBlocks)
                betweenBlocks();
            const auto& block = input.next();
            for (auto* instance : instances)
                instance->process(block);
            // Any unsettled block resets the count, so only 12 consecutive settled blocks end the
            // loop.
            settledBlocks = settled() ? settledBlocks + 1 : 0;
            return settledBlocks >= 12;
        },
        20000);
}

} // namespace vantortest
