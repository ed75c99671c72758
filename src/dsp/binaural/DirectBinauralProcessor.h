#pragma once
// The direct headphone renderer (output "Binaural(HRTF)"): every input channel is a source heard
// through the measured head-related responses of its own direction, interpolated between the measured
// directions (PreparedHrtfSet), with its distance gain and distance shelf as the cube path applies
// them, summed per ear and equalised once per ear with the set's diffuse-field equaliser
// (HrtfSourceRenderer). The set is the built-in one, or a listener's own (PersonalResponseSet), which can
// replace it while audio runs: the new renderer is made on the message thread and the audio thread
// cross-fades to it, never waiting or allocating.
//
// A source glides to a new position at up to maxGlideSpeed, so a jump takes a few tens of
// milliseconds; the listener's head (HeadFollower) turns the scene at up to maxHeadTurnSpeed. Within a
// call a source's delay moves linearly and its response fades from the one of the previous call's end
// to the one of this call's end.
//
// A graph node; the constructor, prepareToPlay, releaseResources, the bus queries and usePersonalSet run
// on the thread that builds and prepares the graph (prepareToPlay waits for the prepared set of its rate,
// shared by every renderer in the process, HrtfSetCache); processBlock and reset run on the audio
// thread: no allocation, no waiting, only the distance records' spin lock for their shelf coefficients.

#include "dsp/binaural/HrtfSourceRenderer.h"
#include "dsp/hrtf/PersonalResponseSet.h"
#include "dsp/panning/HeadFollower.h"
#include "shared/DistanceAttParam.h"
#include "shared/IProcessorStateProvider.h"
#include "shared/ProcessorBase.h"
#include "shared/threading/RealtimeHandover.h"

#include <memory>
#include <vector>

namespace brisel
{

class DirectBinauralProcessor : public ProcessorBase
{
public:
    static constexpr int numEars = HrtfSourceRenderer::numEars;
    /** The fastest a source moves towards a new position, in scene units per second: any automated
        path through the scene is followed at once; a jump across the listener takes about 50 ms. */
    static constexpr double maxGlideSpeed = 40.0;
    /** The fastest the heard scene turns with the listener's head, in radians per second: a tracker
        is followed at once; a jump of the head, even a half turn, takes at most
        HeadFollower::longestTurnSeconds. */
    static constexpr double maxHeadTurnSpeed = juce::MathConstants<double>::pi / HeadFollower::longestTurnSeconds;
    /** Seconds over which a new set replaces the old one. */
    static constexpr double crossFadeSeconds = 0.05;

    /** Sources 0 ... numSources - 1 (1 to 24) are input channels 0 ... numSources - 1, bound to the
        distance records of the same index; the provider must outlive the node. */
    DirectBinauralProcessor(const IProcessorStateProvider& provider, int numSources);
    ~DirectBinauralProcessor() override;

    const juce::String getName() const override { return "DirectBinauralProcessor"; }

    /** Takes the set prepared for sampleRate (the personal set when one is in use, else the built-in
        one; made on first use in the process) and sizes every buffer, so the first block after it
        carries the full sound with every source where it is. When no set can be had, logs it and
        renders silence until a later prepareToPlay. */
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;

    /** Input: one source per channel. Output: left and right ear in channels 0 and 1; every further
        channel is cleared. */
    using ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Cuts every tail; the next block starts with every source at its position and level, and a
        cross-fade under way ends. */
    void reset() override;

    /** Input: 1 to 24 channels; output: 2. */
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    /** Renders with a listener's own set from now on, or with the built-in set when set is null. While
        prepared, the new renderer is made here (preparing the set for the rate when no renderer in the
        process has yet; a set that cannot be prepared is logged and the built-in one used) and
        cross-faded in over crossFadeSeconds by the audio thread. */
    void usePersonalSet(std::shared_ptr<const PersonalResponseSet> set);
    const std::shared_ptr<const PersonalResponseSet>& getPersonalSet() const noexcept { return personalSet; }

    int getNumSources() const noexcept { return numSources; }
    /** The set heard now (null before prepareToPlay or when none could be had). Not while the audio
        thread may be taking a new one. */
    const PreparedHrtfSet* getHrtfSet() const noexcept { return renderer ? &renderer->getSet() : nullptr; }
    /** Heap bytes this node holds while prepared, not counting the shared set. */
    std::size_t getWorkingMemoryBytes() const noexcept;

private:
    struct Source;

    /** The sources' positions for this block, in the scene frame, into `positions`: the one place the
        renderer learns where the sources are (and updateSources where the head is). */
    void readSourcePositions() noexcept;
    void updateSources(int numSamples) noexcept;
    void render(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;
    void crossFade(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;
    std::unique_ptr<HrtfSourceRenderer> makeRenderer() const;

    const IProcessorStateProvider& provider;
    const int numSources;
    std::vector<std::unique_ptr<Source>> sources;
    HeadFollower headFollower;
    std::vector<juce::Vector3D<double>> positions; // as published
    std::vector<juce::Vector3D<double>> glided;    // where each source is at the end of the call
    std::vector<juce::Vector3D<double>> heard;     // the same, as the listener's head hears it
    std::shared_ptr<const PersonalResponseSet> personalSet;
    std::unique_ptr<HrtfSourceRenderer> renderer;
    // During a cross-fade: the renderer faded in, and its ears.
    std::unique_ptr<HrtfSourceRenderer> incoming;
    juce::AudioBuffer<float> fadeBuffer;
    int fadePosition = 0, fadeLength = 0;
    RealtimeHandover<HrtfSourceRenderer> handover;
    juce::AudioBuffer<float> sourceBuffer; // the sources after their distance gain and shelf
    double sampleRate = 0.0;
    int preparedBlockSize = 0;
    bool startsAtTargets = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DirectBinauralProcessor)
};

} // namespace brisel
