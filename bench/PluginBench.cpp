// Cost of the whole plug-in: at 48 kHz / 512 the fraction of real time its processBlock takes on one
// core and its ratio to the binaural renderer alone, measured in the same iterations; and, for every
// pair of layouts, at every host block size in turns (BlockSizeSweep).
#include "BlockSizeSweep.h"
#include "PluginBenchSupport.h"
#include "ThreadCpuTime.h"
#include "dsp/binaural/BinauralProcessor.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

const char* const inputLabels[] = {"Mono", "Stereo"};
const char* const outputLabels[] = {"Binaural(HPL)", "Stereo", "Mono", "Binaural(HRTF)"};

/** The plug-in as a host sets it up: layouts chosen, prepared, its graph built and playing. */
std::unique_ptr<brisel::VantorAudioProcessor> makePlayingPlugin(const benchmark::State& state, int maximumBlockSize)
{
    auto processor = std::make_unique<brisel::VantorAudioProcessor>();
    vantorbench::setParameterText(*processor, "InputChannelConfig", inputLabels[state.range(0)]);
    vantorbench::setParameterText(*processor, "OutputChannelConfig", outputLabels[state.range(1)]);
    processor->setRateAndBufferSizeDetails(sampleRate, maximumBlockSize);
    processor->prepareToPlay(sampleRate, maximumBlockSize);

    juce::Random random(1);
    juce::AudioBuffer<float> buffer(2, maximumBlockSize);
    juce::MidiBuffer midi;
    // Let the parameter work posted to the message thread finish and any fade settle.
    for (int block = 0; block * maximumBlockSize < int(sampleRate * 0.2); ++block)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        vantorbench::fillNoise(buffer, random);
        processor->processBlock(buffer, midi);
    }
    return processor;
}

std::string layoutLabel(const benchmark::State& state)
{
    return std::string(inputLabels[state.range(0)]) + " -> " + outputLabels[state.range(1)];
}

void BM_Plugin(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto processor = makePlayingPlugin(state, blockSize);

    juce::Random random(1);
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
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
        processor->processBlock(buffer, midi);
        const auto middle = vantorbench::threadSeconds();
        renderer.processBlock(cube, midi);
        rendererSeconds += vantorbench::threadSeconds() - middle;
        pluginSeconds += middle - start;
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }

    const auto audioSeconds = static_cast<double>(state.iterations()) * blockSize / sampleRate;
    state.counters["realtime_fraction"] = pluginSeconds / audioSeconds;
    state.counters["ratio_to_binaural"] = pluginSeconds / rendererSeconds;
    state.SetLabel(layoutLabel(state));
}

BENCHMARK(BM_Plugin)->ArgsProduct({{0, 1}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);

void BM_PluginBlockSizes(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    std::vector<std::unique_ptr<brisel::VantorAudioProcessor>> plugins;
    for (const auto size : vantorbench::BlockSizeSweep::blockSizes())
        plugins.push_back(makePlayingPlugin(state, size));

    vantorbench::BlockSizeSweep sweep(2, sampleRate);
    juce::MidiBuffer midi;
    for (auto _ : state)
        sweep.runTurn([&](std::size_t s, juce::AudioBuffer<float>& block) { plugins[s]->processBlock(block, midi); });
    sweep.report(state);
    state.SetLabel(layoutLabel(state));
}

BENCHMARK(BM_PluginBlockSizes)->ArgsProduct({{0, 1}, {0, 1, 2, 3}})->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace
