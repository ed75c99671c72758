#pragma once

// Hands the processing the host's channels in the host's own order.
//
// JUCE's VST3 wrapper stores host channels in JUCE's channel order; getMappingRestoredBuffer returns a
// view of the same memory in which position v holds the channel the host delivered at position v of
// its main input bus. Channels beyond the input bus keep their position. Owned by the plug-in
// processor. prepare() runs on the host control thread while no audio is processed;
// getMappingRestoredBuffer() runs on the audio thread, copies pointers only and does not allocate for
// buffers of fewer than 32 channels (JUCE's preallocated channel-pointer space; at 32 and more
// juce::AudioBuffer itself allocates its pointer array).

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace brisel
{

class RestoreChannelMapping
{
public:
    RestoreChannelMapping() = default;

    /** Recomputes the mapping (juce::getVST3InputChannelMapping) and sizes the pointer array to the
        larger of the main input and main output bus channel counts (0 for an absent bus). Host control
        thread, no audio running. Allocates. */
    void prepare(juce::AudioProcessor* processor);

    /** Sets an explicit mapping (mapping[j] = host position of JUCE channel j) and sizes the pointer
        array to numChannelPointers (at least the mapping's size). For tests and non-VST3 uses. */
    void prepare(std::vector<int> newMapping, int numChannelPointers);

    /** A buffer referring to buffer's channels in the host's order: buffer's channel j is placed at
        position mapping[j] (j itself beyond the mapping). buffer is marked as not clear. Same channel
        count and sample count as buffer; no samples are copied. Audio thread, no allocation (fewer than
        32 channels). Outside the contract (more channels than prepared for, or a mapping that does not
        fit the buffer) the returned view is buffer's channels in their own order. */
    juce::AudioBuffer<float> getMappingRestoredBuffer(juce::AudioBuffer<float>& buffer) noexcept;

    const std::vector<int>& getMapping() const noexcept { return mapping; }
    int getNumChannelPointers() const noexcept { return (int)channelPointers.size(); }

private:
    std::vector<int> mapping;            // JUCE channel index -> host channel index (main input bus)
    std::vector<float*> channelPointers; // scratch, sized at prepare

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RestoreChannelMapping)
};

} // namespace brisel
