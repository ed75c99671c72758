// Cost of the two headphone outputs of the whole plug-in, stereo in, at 48 kHz: "Binaural(HRTF)" (every
// source through its own direction's responses) against "Binaural(HPL)" (the cube of eight corners),
// two instances timed on the same buffers in the same iterations, the sources standing still or
// circling. Also the heap of the measured set all direct renderers at the rate share.
#include "PluginBenchSupport.h"
#include "ThreadCpuTime.h"
#include "dsp/hrtf/HrtfSetCache.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;

std::unique_ptr<brisel::VantorAudioProcessor> makeInstance(const char* output, int blockSize)
{
    auto processor = std::make_unique<brisel::VantorAudioProcessor>();
    vantorbench::setParameterText(*processor, "InputChannelConfig", "Stereo");
    vantorbench::setParameterText(*processor, "OutputChannelConfig", output);
    vantorbench::setParameterText(*processor, "Panner3D_Y", "1");
    processor->setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor->prepareToPlay(sampleRate, blockSize);
    return processor;
}

void BM_HeadphoneOutputs(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto blockSize = static_cast<int>(state.range(0));
    const auto circling = state.range(1) != 0;
    const auto cube = makeInstance("Binaural(HPL)", blockSize);
    const auto direct = makeInstance("Binaural(HRTF)", blockSize);

    juce::Random random(1);
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    // Let the updaters build the graphs.
    for (int block = 0; block < 40; ++block)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        for (auto* instance : {cube.get(), direct.get()})
        {
            vantorbench::fillNoise(buffer, random);
            instance->processBlock(buffer, midi);
        }
    }

    double seconds[2] = {0.0, 0.0};
    double turns = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (circling)
        {
            // One turn a second at radius 1, moved every block as host automation does.
            turns += blockSize / sampleRate;
            for (auto* instance : {cube.get(), direct.get()})
            {
                vantorbench::setParameterText(*instance, "Panner3D_X",
                                              juce::String(std::sin(6.283185307179586 * turns), 4));
                vantorbench::setParameterText(*instance, "Panner3D_Y",
                                              juce::String(std::cos(6.283185307179586 * turns), 4));
            }
            juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
        }
        state.ResumeTiming();

        for (int which = 0; which < 2; ++which)
        {
            vantorbench::fillNoise(buffer, random);
            const auto start = vantorbench::threadSeconds();
            (which == 0 ? cube : direct)->processBlock(buffer, midi);
            seconds[which] += vantorbench::threadSeconds() - start;
            benchmark::DoNotOptimize(buffer.getReadPointer(0));
        }
    }

    const auto audioSeconds = static_cast<double>(state.iterations()) * blockSize / sampleRate;
    state.counters["hpl_fraction"] = seconds[0] / audioSeconds;
    state.counters["hrtf_fraction"] = seconds[1] / audioSeconds;
    state.counters["hrtf_to_hpl"] = seconds[1] / seconds[0];
    state.counters["shared_set_KiB"] =
        static_cast<double>(brisel::hrtfsetcache::getBuiltIn(sampleRate)->getMemoryBytes()) / 1024.0;
    state.SetLabel(std::to_string(blockSize) + " samples, " + (circling ? "circling" : "standing still"));
}

BENCHMARK(BM_HeadphoneOutputs)->ArgsProduct({{512, 64}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace
