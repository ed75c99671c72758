// Cost of the headphone renderer per block: the fraction of real time it takes on one core, and its
// ratio to sixteen bare convolution engines doing the same convolutions on the same buffers in the
// same iterations (what the clearing, summing and copying around the engines adds).
#include "ThreadCpuTime.h"
#include "dsp/BinauralProcessor.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace
{
using brisel::BinauralProcessor;
using juce::dsp::Convolution;

/** The sixteen engines on their own, set up like the renderer's and each fed its cube channel. */
class BareEngines
{
public:
    BareEngines(double sampleRate, int blockSize) : output(1, blockSize)
    {
        for (std::size_t i = 0; i < engines.size(); ++i)
        {
            // Both ears of a corner load its left channel: the cost does not depend on the samples.
            const auto& response = BinauralProcessor::irbinaries[i / 2];
            engines[i] = std::make_unique<Convolution>(Convolution::NonUniform{1024});
            engines[i]->loadImpulseResponse(response.data, response.size, Convolution::Stereo::no,
                                            Convolution::Trim::no, BinauralProcessor::responseLength,
                                            Convolution::Normalise::no);
            engines[i]->prepare({sampleRate, juce::uint32(blockSize), 2});
        }
    }

    void process(const juce::AudioBuffer<float>& input)
    {
        juce::dsp::AudioBlock<float> out(output);
        const juce::dsp::AudioBlock<const float> in(input);
        for (std::size_t i = 0; i < engines.size(); ++i)
            engines[i]->process(
                juce::dsp::ProcessContextNonReplacing<float>(in.getSingleChannelBlock(i / 2), out));
    }

private:
    std::array<std::unique_ptr<Convolution>, 16> engines;
    juce::AudioBuffer<float> output;
};

void BM_BinauralProcessor(benchmark::State& state)
{
    const auto sampleRate = double(state.range(0));
    const auto blockSize = int(state.range(1));

    BinauralProcessor renderer;
    renderer.setPlayConfigDetails(BinauralProcessor::numCubeChannels, 2, sampleRate, blockSize);
    renderer.prepareToPlay(sampleRate, blockSize);
    BareEngines bare(sampleRate, blockSize);

    juce::Random random(1);
    juce::AudioBuffer<float> input(BinauralProcessor::numCubeChannels, blockSize);
    for (int channel = 0; channel < input.getNumChannels(); ++channel)
        for (int i = 0; i < blockSize; ++i)
            input.setSample(channel, i, random.nextFloat() - 0.5f);
    juce::AudioBuffer<float> buffer(input);
    juce::MidiBuffer midi;

    double rendererSeconds = 0.0, bareSeconds = 0.0;
    for (auto _ : state)
    {
        // The renderer wrote its ears over channels 0 and 1.
        buffer.copyFrom(0, 0, input, 0, 0, blockSize);
        buffer.copyFrom(1, 0, input, 1, 0, blockSize);

        const auto start = vantorbench::threadSeconds();
        renderer.processBlock(buffer, midi);
        const auto rendered = vantorbench::threadSeconds();
        bare.process(input);
        const auto done = vantorbench::threadSeconds();

        rendererSeconds += rendered - start;
        bareSeconds += done - rendered;
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }

    const auto audioSeconds = double(state.iterations()) * blockSize / sampleRate;
    state.counters["realtime_fraction"] = rendererSeconds / audioSeconds;
    state.counters["engines_realtime_fraction"] = bareSeconds / audioSeconds;
    state.counters["ratio_to_engines"] = rendererSeconds / bareSeconds;
}

BENCHMARK(BM_BinauralProcessor)
    ->ArgsProduct({{44100, 48000, 96000}, {64, 512, 2048}})
    ->ArgNames({"rate", "block"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
