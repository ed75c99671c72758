// Cost of the ambisonic encoder (order 7) and decoder (order 7 to 22.2) per block, each as a ratio to a
// plain matrix multiply of the same size on the same block in the same iterations. Read the counter
// "vsMatMul": 1.0 means the processor costs exactly the bare multiply-adds; what lies above is its own
// overhead (clearing, copying, the W level).
#include "ThreadCpuTime.h"
#include "dsp/ambisonics/AmbisonicDecoder.h"
#include "dsp/ambisonics/AmbisonicEncoder.h"
#include "layouts/AmbisonicAudioChannelSet.h"
#include "shared/IParameterValueProvider.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <random>
#include <vector>

namespace
{
using brisel::SpeakerLayout;

constexpr int blockSize = 512;

/** Every parameter reads 0 (the "Density" default). */
class ZeroParameters : public brisel::IParameterValueProvider
{
public:
    float getRangedParameterValue(juce::String) const override { return 0.0f; }
    int getRangedParameterIntValue(juce::String) const override { return 0; }
    float getNormalizedParameterValue(juce::String) const override { return 0.0f; }
    juce::String getTextParameterValue(juce::String) const override { return {}; }
    float getDefaultParameterValue(juce::String) const override { return 0.0f; }
    bool getBoolParameterValue(juce::String) const override { return false; }
    // The handle points at this object's own member, so it stays valid only while the provider
    // lives; the decoder benchmark declares the provider before the decoder, so the decoder is
    // destroyed first.
    const std::atomic<float>* getRangedParameterHandle(juce::StringRef) const override { return &zero; }
    void addParameterListener(juce::StringRef, juce::AudioProcessorValueTreeState::Listener*) override {}
    void removeParameterListener(juce::StringRef, juce::AudioProcessorValueTreeState::Listener*) override {}

private:
    std::atomic<float> zero{0.0f};
};

juce::AudioBuffer<float> noise(int channels)
{
    // Fixed seed 1: every call yields the same samples, so runs and both sides of a comparison see
    // identical input.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    juce::AudioBuffer<float> buffer(channels, blockSize);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample(c, i, sample(random));
    return buffer;
}

/** out[k] = sum over j of gains[j][k] · in[j]: the bare multiply-adds, no clearing beyond the output. */
class PlainMatrixMultiply
{
public:
    // The gain values don't affect the cost, so all are 0.1; the input is noise with one channel
    // per input, and the output has one channel per output, each blockSize long.
    PlainMatrixMultiply(int inputs, int outputs)
        : gains(static_cast<std::size_t>(inputs * outputs), 0.1f), in(noise(inputs)), out(outputs, blockSize)
    {
    }

    void run()
    {
        const int inputs = in.getNumChannels(), outputs = out.getNumChannels();
        for (int k = 0; k < outputs; ++k)
        {
            float* o = out.getWritePointer(k);
            // Clearing is part of the baseline's cost, since each output is accumulated from zero
            // on every run.
            std::fill(o, o + blockSize, 0.0f);
            for (int j = 0; j < inputs; ++j)
            {
                // Gains are stored input-major: with 8 inputs and 64 outputs, input 2 to output 5
                // reads index 2 * 64 + 5 = 133.
                const float g = gains[static_cast<std::size_t>(j * outputs + k)];
                const float* x = in.getReadPointer(j);
                for (int s = 0; s < blockSize; ++s)
                    o[s] += g * x[s];
            }
        }
        // Without this the output is never read and the compiler could drop the loops.
        benchmark::DoNotOptimize(out.getReadPointer(0));
    }

private:
    std::vector<float> gains;
    juce::AudioBuffer<float> in, out;
};

template <typename Processor>
void runAgainstBaseline(benchmark::State& state, Processor& processor, int inputs, int outputs)
{
    PlainMatrixMultiply baseline(inputs, outputs);
    // The processors work in place, so the buffer needs the wider of the two sides: 64 channels
    // for the encoder (8 in, 64 out) and for the decoder (64 in).
    const auto source = noise(std::max(inputs, outputs));
    juce::AudioBuffer<float> buffer(source.getNumChannels(), blockSize);
    juce::MidiBuffer midi;
    double processorSeconds = 0.0, baselineSeconds = 0.0;

    for (auto _ : state)
    {
        // The second argument avoids reallocating; each iteration restores the noise the previous
        // processBlock overwrote.
        buffer.makeCopyOf(source, true); // untimed: the processors work in place
        // Thread CPU time, so time spent descheduled is not counted against either side.
        const double start = vantorbench::threadSeconds();
        processor.processBlock(buffer, midi);
        const double middle = vantorbench::threadSeconds();
        // The baseline runs right after the processor in the same iteration, so both see the same
        // machine load and the ratio holds on a busy machine.
        baseline.run();
        baselineSeconds += vantorbench::threadSeconds() - middle;
        processorSeconds += middle - start;
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }

    const double blocks = double(state.iterations());
    // A ratio of the totals over all iterations, not a mean of per-block ratios.
    state.counters["vsMatMul"] = processorSeconds / baselineSeconds;
    state.counters["processorUs"] = 1e6 * processorSeconds / blocks;
    state.counters["matMulUs"] = 1e6 * baselineSeconds / blocks;
}

void encoderOrder7(benchmark::State& state)
{
    brisel::AmbisonicEncoder encoder;
    juce::AudioProcessor::BusesLayout buses;
    // Eight discrete inputs into an order-7 set, matching the baseline's 8 x 64; order 7 has (7 +
    // 1)^2 = 64 channels.
    buses.inputBuses.add(juce::AudioChannelSet::discreteChannels(8));
    buses.outputBuses.add(brisel::createAmbisonicChannelSet(7));
    // The layout must be in place before prepareToPlay sizes the processor.
    encoder.setBusesLayout(buses);
    encoder.prepareToPlay(48000.0, blockSize);
    runAgainstBaseline(state, encoder, 8, 64);
}

void decoderOrder7To22Point2(benchmark::State& state)
{
    ZeroParameters parameters;
    brisel::AmbisonicDecoder decoder(parameters, SpeakerLayout::surround22_2,
                                     brisel::AmbisonicDecoder::allrad);
    // The order is set before prepareToPlay, so preparation sees order 7.
    decoder.setAmbisonicOrder(7);
    decoder.prepareToPlay(48000.0, blockSize);
    runAgainstBaseline(state, decoder, 64, SpeakerLayout::getNumChannels(SpeakerLayout::surround22_2));
}
} // namespace

BENCHMARK(encoderOrder7)->Name("AmbisonicEncoder/order7/block512")->Unit(benchmark::kMicrosecond);
BENCHMARK(decoderOrder7To22Point2)
    ->Name("AmbisonicDecoder/order7to22.2/block512")
    ->Unit(benchmark::kMicrosecond);
