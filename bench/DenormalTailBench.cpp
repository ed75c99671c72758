// Denormal guard of the whole plug-in: the cost of the blocks in which a loud transient decays into
// silence (values shrinking through the denormal range in every filter and convolution history) over
// the cost of steady silence, both measured in the same iterations. A ratio near 1 means no slow-down.
#include "ThreadCpuTime.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int timedBlocks = 100; // about one second, longer than every tail in the plug-in

const char* const outputLabels[] = {"Binaural(HPL)", "Stereo"};

double processSilentBlocks(brisel::VantorAudioProcessor& processor, juce::AudioBuffer<float>& buffer,
                           int count)
{
    juce::MidiBuffer midi;
    double seconds = 0.0;
    for (int block = 0; block < count; ++block)
    {
        buffer.clear();
        const auto start = vantorbench::threadSeconds();
        processor.processBlock(buffer, midi);
        seconds += vantorbench::threadSeconds() - start;
    }
    return seconds;
}

void BM_DenormalTail(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    brisel::VantorAudioProcessor processor;
    for (auto* parameter : processor.getParameters())
        if (dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter)->paramID == "OutputChannelConfig")
            parameter->setValueNotifyingHost(parameter->getValueForText(outputLabels[state.range(0)]));
    processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random(1);
    // Let the updater build the graph and the fade-in finish.
    for (int block = 0; block < 40; ++block)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        processSilentBlocks(processor, buffer, 1);
    }

    double tailSeconds = 0.0;
    double silenceSeconds = 0.0;
    for (auto _ : state)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample(channel, i, random.nextFloat() * 2.0f - 1.0f);
        processor.processBlock(buffer, midi);

        tailSeconds += processSilentBlocks(processor, buffer, timedBlocks);
        processSilentBlocks(processor, buffer, 2 * timedBlocks); // until every history is zero
        silenceSeconds += processSilentBlocks(processor, buffer, timedBlocks);
    }

    state.counters["tail_over_silence"] = tailSeconds / silenceSeconds;
    state.SetLabel(outputLabels[state.range(0)]);
}

BENCHMARK(BM_DenormalTail)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
