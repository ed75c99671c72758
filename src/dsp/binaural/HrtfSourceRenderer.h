#pragma once
// Renders sources through one prepared measured set: per source and ear the input delayed by the
// direction's arrival time, gliding from sample to sample (FractionalDelayLine), and convolved with the
// direction's time-aligned response, fading from the last call's response to this call's
// (CrossfadingConvolver); summed per ear and equalised once per ear with the set's equaliser.
//
// Owned by the direct headphone renderer (DirectBinauralProcessor), one per set in use. The constructor
// allocates (any thread but the audio thread); render and reset run on the audio thread: no allocation,
// no locks.

#include "dsp/convolution/CrossfadingConvolver.h"
#include "dsp/convolution/FractionalDelayLine.h"
#include "dsp/convolution/MatrixConvolver.h"
#include "dsp/hrtf/PreparedHrtfSet.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace brisel
{

class HrtfSourceRenderer
{
public:
    static constexpr int numEars = PreparedHrtfSet::numEars;

    /** numSources: 1 to 24; maximumBlockSize: the most samples of one render call. */
    HrtfSourceRenderer(std::shared_ptr<const PreparedHrtfSet> set, int numSources, int maximumBlockSize);
    ~HrtfSourceRenderer();

    /** Cuts every tail; the next call hears every source where it is, with no glide or fade. */
    void reset() noexcept;

    /** sources: one channel per source; positions: where each source is at the end of this call (scene
        units, relative to the listener's head); ears: left and right, written. numSamples: at most the
        maximum block size. */
    void render(const float* const* sources, const juce::Vector3D<double>* positions, float* const* ears,
                int numSamples) noexcept;

    const PreparedHrtfSet& getSet() const noexcept { return *set; }
    const std::shared_ptr<const PreparedHrtfSet>& getSharedSet() const noexcept { return set; }

    /** Heap bytes held, not counting the shared set. */
    std::size_t getWorkingMemoryBytes() const noexcept;

private:
    struct Source;

    /** Samples per convolution partition: one host block, never longer than the responses need. */
    static int partitionSizeFor(int maximumBlockSize, int responseLength);

    const std::shared_ptr<const PreparedHrtfSet> set;
    const int numSources;
    std::vector<Source> sources;
    CrossfadingConvolver convolver;
    std::array<MatrixConvolver, numEars> equalisers;
    juce::AudioBuffer<float> streamBuffer; // source s, ear e in channel 2 s + e
    juce::AudioBuffer<float> earBuffer;
    std::vector<float> responseScratch;
    bool startsAtTargets = true;
};

} // namespace brisel
