// Cost of the whole plug-in per block at 48 kHz / 512: the fraction of real time its processBlock
// takes on one core, and its ratio to the binaural renderer alone measured in the same iterations.
#include "PluginBenchSupport.h"
#include "ThreadCpuTime.h"
#include "dsp/BinauralProcessor.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

const char* const inputLabels[] = {"Mono", "Stereo"};
const char* const outputLabels[] = {"Binaural(HPL)", "Stereo", "Mono"};

void BM_Plugin(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    brisel::VantorAudioProcessor processor;
    vantorbench::setParameterText(processor, "InputChannelConfig", inputLabels[state.range(0)]);
    vantorbench::setParameterText(processor, "OutputChannelConfig", outputLabels[state.range(1)]);
    processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);

    juce::Random random(1);
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    // Let the updater build the graph and the fade-in finish.
    for (int block = 0; block < 40; ++block)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        vantorbench::fillNoise(buffer, random);
        processor.processBlock(buffer, midi);
    }

    brisel::BinauralProcessor renderer;
    renderer.setPlayConfigDetails(brisel::BinauralProcessor::numCubeChannels, 2, sampleRate, blockSize);
    renderer.prepareToPlay(sampleRate, blockSize);
    juce::AudioBuffer<float> cube(brisel::BinauralProcessor::numCubeChannels, blockSize);

    double pluginSeconds = 0.0;
    double rendererSeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        vantorbench::fillNoise(buffer, random);
        vantorbench::fillNoise(cube, random);
        state.ResumeTiming();

        const auto start = vantorbench::threadSeconds();
        processor.processBlock(buffer, midi);
        const auto middle = vantorbench::threadSeconds();
        renderer.processBlock(cube, midi);
        rendererSeconds += vantorbench::threadSeconds() - middle;
        pluginSeconds += middle - start;
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }

    const auto audioSeconds = static_cast<double>(state.iterations()) * blockSize / sampleRate;
    state.counters["realtime_fraction"] = pluginSeconds / audioSeconds;
    state.counters["ratio_to_binaural"] = pluginSeconds / rendererSeconds;
    state.SetLabel((juce::String(inputLabels[state.range(0)]) + " -> " + outputLabels[state.range(1)]).toStdString());
}

BENCHMARK(BM_Plugin)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

} // namespace
