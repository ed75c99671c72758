/*
 * Drives any plug-in format through a plain per-block callback. playUntilSteady feeds a continuous
 * probe tone while pumping messages until the output has stayed non-silent long enough.
 * renderSettled then adds about a second of silence and passes the signal through block by block.
 * makeComparisonSignal gives every caller the same deterministic input.
 */
#include "lv2/SettledRender.h"

#include "support/MessageLoop.h"

#include <stdexcept>

namespace vantortest
{
namespace
{
// Longer than the graph's 50 ms fade-in and the panner's 50 ms ramps.
constexpr int steadyProbeBlocks = 20;
constexpr int silentSeconds = 1;

// sampleIndex carries on across calls, so the 1 kHz tone at 0.25 keeps its phase from one block to
// the next; every channel gets the same tone.
void fillProbe(juce::AudioBuffer<float>& buffer, long long& sampleIndex)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i, ++sampleIndex)
    {
        const auto tone =
            0.25f * static_cast<float>(std::sin(juce::MathConstants<double>::twoPi * 1000.0 *
                                                static_cast<double>(sampleIndex) / settledRenderSampleRate));
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample(channel, i, tone);
    }
}
} // namespace

juce::AudioBuffer<float> makeComparisonSignal(int numSamples)
{
    juce::AudioBuffer<float> signal(2, numSamples);
    // The fixed seed makes the noise identical on every call, so both hosts receive the same
    // input.
    juce::Random noise(21);
    double phase = 0.0;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto seconds = i / settledRenderSampleRate;
        // 100 Hz rising to about 10 kHz over the signal.
        const auto frequency = 100.0 * std::pow(100.0, static_cast<double>(i) / numSamples);
        // Accumulating phase, instead of computing sin(2π·f·t), keeps the sweep free of jumps as
        // the frequency changes.
        phase += juce::MathConstants<double>::twoPi * frequency / settledRenderSampleRate;
        signal.setSample(0, i, 0.1f * static_cast<float>(std::sin(phase)));
        // The noise is on for 0.1 s and off for the next 0.1 s: samples 0 to 4799 carry noise and
        // 4800 to 9599 are silent.
        const auto burstOn = static_cast<int>(seconds * 10.0) % 2 == 0;
        signal.setSample(1, i, burstOn ? 0.1f * (2.0f * noise.nextFloat() - 1.0f) : 0.0f);
    }
    return signal;
}

void playUntilSteady(const BlockProcessor& process, int numChannels)
{
    juce::AudioBuffer<float> block(numChannels, settledRenderBlockSize);
    long long probeIndex = 0;
    int steadyBlocks = 0;
    const auto steady = pumpMessagesUntil(
        [&]
        {
            fillProbe(block, probeIndex);
            process(block);
            // Any silent block resets the count, so 20 consecutive audible blocks are needed.
            steadyBlocks = block.getMagnitude(0, settledRenderBlockSize) > 0.0f ? steadyBlocks + 1 : 0;
            return steadyBlocks >= steadyProbeBlocks;
        },
        20000); // a graph's first build at a rate prepares its responses, slower on a loaded machine
    if (!steady)
        throw std::runtime_error("the plug-in stayed silent");
}

juce::AudioBuffer<float> renderSettled(const BlockProcessor& process, int numChannels,
                                       const juce::AudioBuffer<float>& signal)
{
    playUntilSteady(process, numChannels);

    juce::AudioBuffer<float> block(numChannels, settledRenderBlockSize);
    // 48000 / 512 = 93 in integer division, plus one gives 94 blocks, or 48128 samples, just over
    // a second.
    const auto silentBlocks =
        static_cast<int>(silentSeconds * settledRenderSampleRate) / settledRenderBlockSize + 1;
    for (int i = 0; i < silentBlocks; ++i)
    {
        block.clear();
        process(block);
    }

    juce::AudioBuffer<float> output(numChannels, signal.getNumSamples());
    for (int start = 0; start < signal.getNumSamples(); start += settledRenderBlockSize)
    {
        // A final partial block is still processed at full size, but only its first length samples
        // are copied.
        const auto length = juce::jmin(settledRenderBlockSize, signal.getNumSamples() - start);
        block.clear();
        // Block channels beyond the signal's two stay cleared.
        for (int channel = 0; channel < juce::jmin(numChannels, signal.getNumChannels()); ++channel)
            block.copyFrom(channel, 0, signal, channel, start, length);
        process(block);
        for (int channel = 0; channel < numChannels; ++channel)
            output.copyFrom(channel, start, block, channel, 0, length);
    }
    return output;
}

} // namespace vantortest
