#pragma once
// The direct headphone renderer (output "Binaural(HRTF)"): every input channel is a source heard
// through the measured head-related responses of its own direction, interpolated between the measured
// directions (PreparedHrtfSet), with its distance gain and distance shelf as the cube path applies
// them, summed per ear and equalised once per ear with the set's diffuse-field equaliser.
//
// Per source and ear, the input (after gain and shelf) is delayed by the direction's delay, sample by
// sample (FractionalDelayLine), and convolved with the direction's time-aligned response
// (CrossfadingConvolver). A source glides to a new position at up to maxGlideSpeed, so a jump takes
// a few tens of milliseconds; within a call the delay moves linearly and the response fades from the
// one of the previous call's end to the one of this call's end.
//
// A graph node; the constructor, prepareToPlay, releaseResources and the bus queries run on the thread
// that builds and prepares the graph (prepareToPlay waits for the shared prepared set of its rate,
// HrtfSetCache); processBlock and reset run on the audio thread: no allocation, no waiting, only the
// distance records' spin lock for their shelf coefficients.

#include "dsp/CrossfadingConvolver.h"
#include "dsp/FractionalDelayLine.h"
#include "dsp/MatrixConvolver.h"
#include "dsp/PreparedHrtfSet.h"
#include "graph/ProcessorBase.h"
#include "state/IProcessorStateProvider.h"

#include <memory>
#include <vector>

namespace brisel
{

class DirectBinauralProcessor : public ProcessorBase
{
public:
    static constexpr int numEars = PreparedHrtfSet::numEars;
    /** The fastest a source moves towards a new position, in scene units per second: any automated
        path through the scene is followed at once; a jump across the listener takes about 50 ms. */
    static constexpr double maxGlideSpeed = 40.0;

    /** Sources 0 ... numSources - 1 (1 to 24) are input channels 0 ... numSources - 1, bound to the
        distance records of the same index; the provider must outlive the node. */
    DirectBinauralProcessor(const IProcessorStateProvider& provider, int numSources);
    ~DirectBinauralProcessor() override;

    const juce::String getName() const override { return "DirectBinauralProcessor"; }

    /** Takes the measured set prepared for sampleRate (made on first use in the process) and sizes
        every buffer, so the first block after it carries the full sound with every source where it
        is. When the set cannot be had, logs it and renders silence until a later prepareToPlay. */
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;

    /** Input: one source per channel. Output: left and right ear in channels 0 and 1; every further
        channel is cleared. */
    using ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Cuts every tail; the next block starts with every source at its position and level. */
    void reset() override;

    /** Input: 1 to 24 channels; output: 2. */
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    int getNumSources() const noexcept { return numSources; }
    /** Heap bytes this node holds while prepared, not counting the shared set. */
    std::size_t getWorkingMemoryBytes() const noexcept;
    /** The shared set in use (null before prepareToPlay or when it could not be had). */
    const PreparedHrtfSet* getHrtfSet() const noexcept { return hrtfSet.get(); }

private:
    struct Source;

    /** The sources' positions for this block, relative to the listener's head, into `positions`: the
        one place the renderer learns where the sources are. */
    void readSourcePositions() noexcept;
    void updateSources(int numSamples) noexcept;
    void render(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;
    int partitionSizeFor(int maximumBlockSize) const noexcept;

    const IProcessorStateProvider& provider;
    const int numSources;
    std::shared_ptr<const PreparedHrtfSet> hrtfSet;
    std::vector<std::unique_ptr<Source>> sources;
    std::vector<juce::Vector3D<double>> positions;
    CrossfadingConvolver convolver;
    std::array<MatrixConvolver, numEars> equalisers;
    juce::AudioBuffer<float> streamBuffer; // source s, ear e in channel 2 s + e
    juce::AudioBuffer<float> earBuffer;
    juce::AudioBuffer<float> sourceBuffer;
    std::vector<float> responseScratch;
    double sampleRate = 0.0;
    int preparedBlockSize = 0;
    bool isRendering = false;
    bool startsAtTargets = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DirectBinauralProcessor)
};

} // namespace brisel
