// The headphone renderer: convolves the eight octacube channels with the embedded binaural responses of
// their cube corners and sums them per ear. A graph node; prepareToPlay, releaseResources and the
// bus queries run on the message thread, processBlock and reset on the audio thread.
#pragma once

#include "graph/ProcessorBase.h"
#include "plugin/EmbeddedResources.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

namespace brisel
{

class BinauralProcessor : public ProcessorBase
{
public:
    static constexpr int numCubeChannels = 8;
    static constexpr int numEars = 2;
    static constexpr int responseLength = 32768;

    /** One RIFF/WAVE file per cube channel, in cube order; WAV channel 0 is the left ear, 1 the right. */
    using ResponseTable = std::array<EmbeddedResource, numCubeChannels>;

    /** The embedded responses "01_FLb.wav" ... "08_RRt.wav". */
    static const ResponseTable irbinaries;

    /** The responses are read at every prepareToPlay; their bytes must outlive the processor. */
    explicit BinauralProcessor(const ResponseTable& responses = irbinaries);

    const juce::String getName() const override { return "BinauralProcessor"; }

    /** Reloads every response. When one cannot be read, logs it and renders silence until a later
        prepareToPlay succeeds. */
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;

    using ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Cuts every convolution tail. */
    void reset() override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

private:
    bool loadResponses(const juce::dsp::ProcessSpec& spec);
    void renderChunk(juce::AudioBuffer<float>& buffer, int startSample, int numSamples);

    const ResponseTable responses;
    // One loader thread for all engines: sixteen own threads would take up to 160 ms to stop.
    juce::dsp::ConvolutionMessageQueue loaderQueue;
    std::array<std::unique_ptr<juce::dsp::Convolution>, numCubeChannels * numEars> engines;
    juce::AudioBuffer<float> earBuffer;
    juce::AudioBuffer<float> mixBuffer;
    bool isRendering = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BinauralProcessor)
};

} // namespace brisel
