// The octacube panner against the real state controller, at 48 kHz, for one (mono) and two (stereo)
// sources. The counter "xCopy" is the time of one block relative to copying the panner's eight
// channels of the same length, measured in the same run.
#include "ThreadCpuTime.h"
#include "dsp/panning/Panner3D.h"
#include "state/ApvtsManager.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace
{
using brisel::SpeakerLayout;

/** Owns a state controller the way the plug-in does; the panner reads it. */
class BenchHost : public brisel::ProcessorBase,
                  public brisel::IPreferredChannelConfigProvider,
                  public brisel::IAudioStateProvider
{
public:
    explicit BenchHost(SpeakerLayout::ID input) { manager.setChannelConfig(SpeakerLayout::input, input); }

    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    using ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

    std::set<SpeakerLayout::ID> getPreferredChannelConfigList(SpeakerLayout::IOType) override { return {}; }
    double getCurrentSampleRate() const override { return 48000.0; }
    int getCurrentBlockSize() const override { return 512; }

    brisel::ApvtsManager manager{*this, *this, *this};
};

void BM_Panner3D(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce; // the state controller's managers need a message thread
    const auto numSources = static_cast<int>(state.range(0));
    const auto blockSize = static_cast<int>(state.range(1));

    BenchHost host(numSources == 2 ? SpeakerLayout::stereo : SpeakerLayout::monoInput);
    brisel::Panner3D panner(host.manager);
    panner.prepareToPlay(48000.0, blockSize);

    juce::Random random(1);
    juce::AudioBuffer<float> buffer(8, blockSize);
    juce::AudioBuffer<float> copy(8, blockSize);
    for (int channel = 0; channel < 8; ++channel)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample(channel, i, random.nextFloat() - 0.5f);
    juce::MidiBuffer midi;

    const auto pannerStart = vantorbench::threadSeconds();
    for (auto _ : state)
    {
        panner.processBlock(buffer, midi);
        benchmark::ClobberMemory();
    }
    const auto pannerTime = vantorbench::threadSeconds() - pannerStart;

    const auto copyStart = vantorbench::threadSeconds();
    for (benchmark::IterationCount n = 0; n < state.iterations(); ++n)
    {
        for (int channel = 0; channel < 8; ++channel)
            copy.copyFrom(channel, 0, buffer, channel, 0, blockSize);
        benchmark::ClobberMemory();
    }
    const auto copyTime = vantorbench::threadSeconds() - copyStart;

    state.counters["xCopy"] = pannerTime / copyTime;
    state.SetItemsProcessed(state.iterations() * blockSize);
}

BENCHMARK(BM_Panner3D)->ArgNames({"sources", "block"})->ArgsProduct({{1, 2}, {64, 512, 2048}});

} // namespace
