#pragma once
// The headphone renderer: convolves the eight octacube channels with the binaural responses of their cube
// corners and sums them per ear. The responses are the embedded ones, or those of a listener's own set
// (PersonalResponseSet), which can replace them while audio runs: the new convolution is made on the
// message thread and the audio thread cross-fades to it, never waiting or allocating. A graph node;
// prepareToPlay, releaseResources, the bus queries and usePersonalSet run on the thread that prepares the
// graph (the message thread), processBlock and reset on the audio thread.

#include "dsp/convolution/MatrixConvolver.h"
#include "dsp/hrtf/BinauralResponses.h"
#include "dsp/hrtf/PersonalResponseSet.h"
#include "shared/ProcessorBase.h"
#include "shared/threading/RealtimeHandover.h"

namespace brisel
{

class BinauralProcessor : public ProcessorBase
{
public:
    static constexpr int numCubeChannels = binauralresponses::numCubeChannels;
    static constexpr int numEars = binauralresponses::numEars;
    static constexpr int responseLength = binauralresponses::fileLength;
    /** Seconds over which a new set of responses replaces the old one. */
    static constexpr double crossFadeSeconds = 0.05;

    using ResponseTable = binauralresponses::ResponseTable;

    /** The embedded responses "01_FLb.wav" ... "08_RRt.wav". */
    static const ResponseTable irbinaries;

    /** The responses are read at every prepareToPlay; their bytes must outlive the processor. */
    explicit BinauralProcessor(const ResponseTable& responses = irbinaries);
    ~BinauralProcessor() override;

    const juce::String getName() const override { return "BinauralProcessor"; }

    /** Reads every response (of the personal set when one is in use, else the embedded ones), adapts it
        to sampleRate and transforms it before returning, so the first block after it carries the full
        sound. When a response cannot be read, logs it and renders silence until a later prepareToPlay
        succeeds. */
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;

    using ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Cuts every convolution tail. */
    void reset() override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    /** Renders with a listener's own set from now on, or with the embedded responses when set is null.
        While prepared, the new responses are made here and cross-faded in over crossFadeSeconds by the
        audio thread. */
    void usePersonalSet(std::shared_ptr<const PersonalResponseSet> set);
    const std::shared_ptr<const PersonalResponseSet>& getPersonalSet() const noexcept { return personalSet; }

    /** Heap bytes the convolution holds while prepared. */
    std::size_t getWorkingMemoryBytes() const noexcept;

    /** How the convolution in use splits the responses; only after a prepareToPlay that could read them. */
    const ConvolutionPlan& getConvolutionPlan() const noexcept { return convolver->getPlan(); }

private:
    std::unique_ptr<MatrixConvolver> makeConvolver(double sampleRate, int maximumBlockSize) const;
    void crossFade(juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept;

    const ResponseTable responses;
    std::shared_ptr<const PersonalResponseSet> personalSet;
    std::unique_ptr<MatrixConvolver> convolver;
    // During a cross-fade: the convolver faded in, and the input kept for it.
    std::unique_ptr<MatrixConvolver> incoming;
    juce::AudioBuffer<float> fadeBuffer;
    int fadePosition = 0, fadeLength = 0;
    RealtimeHandover<MatrixConvolver> handover;
    double preparedRate = 0.0;
    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BinauralProcessor)
};

} // namespace brisel
