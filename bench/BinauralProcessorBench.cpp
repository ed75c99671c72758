// Cost of the headphone renderer per block against the sixteen convolution engines it replaces, on the
// same buffers in the same iterations: each engine one zero-latency non-uniform juce::dsp::Convolution
// with a 1024-sample head holding one ear of one corner. Also the heap each holds once ready; and the
// renderer alone at every host block size, in turns (BlockSizeSweep).
#include "BlockSizeSweep.h"
#include "ThreadCpuTime.h"
#include "dsp/binaural/BinauralProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <malloc.h>

#include <stdexcept>

namespace
{
using brisel::BinauralProcessor;
using juce::dsp::Convolution;

// glibc's uordblks is the number of bytes currently allocated; subtracting two readings gives what
// construction in between kept on the heap.
std::size_t heapBytesInUse()
{
    return mallinfo2().uordblks;
}

/** The sixteen engines, each fed its cube channel, loaded and ready before any block is timed. */
class ReferenceEngines
{
public:
    // All sixteen engines write into this single channel, each over the last; only their cost
    // matters, not their output.
    ReferenceEngines(double sampleRate, int blockSize) : output(1, blockSize)
    {
        for (std::size_t i = 0; i < engines.size(); ++i)
        {
            // Engines 2k and 2k + 1 both load response k and both read cube channel k: engine 5,
            // for example, loads response 2 and reads channel 2.
            const auto& response = BinauralProcessor::irbinaries[i / 2];
            engines[i] = std::make_unique<Convolution>(Convolution::NonUniform{1024});
            // No trimming or normalising, so each engine keeps the full responseLength and level,
            // as the renderer does.
            engines[i]->loadImpulseResponse(response.data, response.size, Convolution::Stereo::no,
                                            Convolution::Trim::no, BinauralProcessor::responseLength,
                                            Convolution::Normalise::no);
            engines[i]->prepare({sampleRate, juce::uint32(blockSize), 2});
        }

        // The engines load on a background thread and take the response over inside process().
        const auto expectedLength = juce::roundToInt(BinauralProcessor::responseLength * sampleRate / 192000.0);
        juce::AudioBuffer<float> silence(BinauralProcessor::numCubeChannels, blockSize);
        silence.clear();
        // Each pass processes silence so the engines can take over the loaded response, then
        // sleeps 1 ms; after 10001 failed checks, roughly ten seconds, construction throws.
        for (int attempt = 0; !isLoaded(expectedLength); ++attempt)
        {
            if (attempt > 10000)
                throw std::runtime_error("the reference engines never loaded their responses");
            process(silence);
            juce::Thread::sleep(1);
        }
        // Clears the history left by the loading passes, so the timed blocks start from the same
        // zero state as the renderer.
        for (auto& engine : engines)
            engine->reset();
    }

    void process(const juce::AudioBuffer<float>& input)
    {
        juce::dsp::AudioBlock<float> out(output);
        const juce::dsp::AudioBlock<const float> in(input);
        for (std::size_t i = 0; i < engines.size(); ++i)
            engines[i]->process(juce::dsp::ProcessContextNonReplacing<float>(in.getSingleChannelBlock(i / 2), out));
    }

private:
    // Ready only when every engine reports the expected size; one engine still loading keeps the
    // wait going.
    bool isLoaded(int expectedLength) const
    {
        for (const auto& engine : engines)
            if (engine->getCurrentIRSize() != expectedLength)
                return false;
        return true;
    }

    std::array<std::unique_ptr<Convolution>, 16> engines;
    juce::AudioBuffer<float> output;
};

void BM_BinauralProcessor(benchmark::State& state)
{
    const auto sampleRate = double(state.range(0));
    const auto blockSize = int(state.range(1));

    // The renderer's heap is read before the reference engines exist, and the engines' heap is
    // what remains after subtracting the renderer's.
    const auto heapBefore = heapBytesInUse();
    BinauralProcessor renderer;
    renderer.setPlayConfigDetails(BinauralProcessor::numCubeChannels, 2, sampleRate, blockSize);
    renderer.prepareToPlay(sampleRate, blockSize);
    const auto rendererHeap = heapBytesInUse() - heapBefore;
    ReferenceEngines reference(sampleRate, blockSize);
    const auto referenceHeap = heapBytesInUse() - heapBefore - rendererHeap;

    // Seed 1 for reproducible input, with samples in [-0.5, 0.5).
    juce::Random random(1);
    juce::AudioBuffer<float> input(BinauralProcessor::numCubeChannels, blockSize);
    for (int channel = 0; channel < input.getNumChannels(); ++channel)
        for (int i = 0; i < blockSize; ++i)
            input.setSample(channel, i, random.nextFloat() - 0.5f);
    // The renderer works in place on this copy, while the reference engines read the untouched
    // input.
    juce::AudioBuffer<float> buffer(input);
    juce::MidiBuffer midi;

    double rendererSeconds = 0.0, referenceSeconds = 0.0;
    for (auto _ : state)
    {
        // The renderer wrote its ears over channels 0 and 1.
        buffer.copyFrom(0, 0, input, 0, 0, blockSize);
        buffer.copyFrom(1, 0, input, 1, 0, blockSize);

        const auto start = vantorbench::threadSeconds();
        renderer.processBlock(buffer, midi);
        const auto rendered = vantorbench::threadSeconds();
        reference.process(input);
        const auto done = vantorbench::threadSeconds();

        rendererSeconds += rendered - start;
        referenceSeconds += done - rendered;
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }

    // Audio time covered by the timed blocks: 1000 iterations of 512 samples at 48000 Hz give
    // about 10.67 s; a realtime_fraction below 1 means faster than real time.
    const auto audioSeconds = double(state.iterations()) * blockSize / sampleRate;
    state.counters["realtime_fraction"] = rendererSeconds / audioSeconds;
    state.counters["reference_realtime_fraction"] = referenceSeconds / audioSeconds;
    // Below 1 means the renderer costs less than the sixteen engines on the same blocks.
    state.counters["ratio_to_reference"] = rendererSeconds / referenceSeconds;
    state.counters["heap_kib"] = double(rendererHeap) / 1024.0;
    state.counters["reference_heap_kib"] = double(referenceHeap) / 1024.0;
}

// One rate times five block sizes gives five runs.
BENCHMARK(BM_BinauralProcessor)
    ->ArgsProduct({{48000}, {32, 64, 128, 512, 2048}})
    ->ArgNames({"rate", "block"})
    ->Unit(benchmark::kMicrosecond);

void BM_BinauralProcessorBlockSizes(benchmark::State& state)
{
    constexpr double sampleRate = 48000.0;
    // One renderer per sweep size, in the order of blockSizes, because runTurn hands back that
    // index.
    std::vector<std::unique_ptr<BinauralProcessor>> renderers;
    for (const auto size : vantorbench::BlockSizeSweep::blockSizes())
    {
        renderers.push_back(std::make_unique<BinauralProcessor>());
        renderers.back()->setPlayConfigDetails(BinauralProcessor::numCubeChannels, 2, sampleRate, size);
        renderers.back()->prepareToPlay(sampleRate, size);
    }

    vantorbench::BlockSizeSweep sweep(BinauralProcessor::numCubeChannels, sampleRate);
    juce::MidiBuffer midi;
    for (auto _ : state)
        sweep.runTurn([&](std::size_t s, juce::AudioBuffer<float>& block) { renderers[s]->processBlock(block, midi); });
    sweep.report(state);

    // How each size splits the responses: hop x partitions from the first sample covered.
    juce::String plans;
    for (std::size_t s = 0; s < renderers.size(); ++s)
    {
        plans << vantorbench::BlockSizeSweep::blockSizes()[s] << ":";
        // Each level is written as hop x numPartitions @ firstTap, after the block size and a
        // colon.
        for (const auto& level : renderers[s]->getConvolutionPlan().levels)
            plans << " " << level.hop << "x" << level.numPartitions << "@" << level.firstTap;
        plans << "; ";
    }
    state.SetLabel(plans.toStdString());
}

// A fixed iteration count gives every place in the cycle the same number of turns for its median.
BENCHMARK(BM_BinauralProcessorBlockSizes)->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace
