#pragma once
// The headphone renderer: convolves the eight octacube channels with the embedded binaural responses of
// their cube corners and sums them per ear. A graph node; prepareToPlay, releaseResources and the bus
// queries run on the thread that prepares the graph, processBlock and reset on the audio thread.

#include "dsp/BinauralResponses.h"
#include "dsp/MatrixConvolver.h"
#include "graph/ProcessorBase.h"

namespace brisel
{

class BinauralProcessor : public ProcessorBase
{
public:
    static constexpr int numCubeChannels = binauralresponses::numCubeChannels;
    static constexpr int numEars = binauralresponses::numEars;
    static constexpr int responseLength = binauralresponses::fileLength;

    using ResponseTable = binauralresponses::ResponseTable;

    /** The embedded responses "01_FLb.wav" ... "08_RRt.wav". */
    static const ResponseTable irbinaries;

    /** The responses are read at every prepareToPlay; their bytes must outlive the processor. */
    explicit BinauralProcessor(const ResponseTable& responses = irbinaries);

    const juce::String getName() const override { return "BinauralProcessor"; }

    /** Reads every response, adapts it to sampleRate and transforms it before returning, so the first
        block after it carries the full sound. When a response cannot be read, logs it and renders
        silence until a later prepareToPlay succeeds. */
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;

    using ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Cuts every convolution tail. */
    void reset() override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    /** Heap bytes the convolution holds while prepared. */
    std::size_t getWorkingMemoryBytes() const noexcept { return convolver.getWorkingMemoryBytes(); }

    /** How the convolution splits the responses since the last successful prepareToPlay. */
    const ConvolutionPlan& getConvolutionPlan() const noexcept { return convolver.getPlan(); }

private:
    const ResponseTable responses;
    MatrixConvolver convolver;
    bool isRendering = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BinauralProcessor)
};

} // namespace brisel
