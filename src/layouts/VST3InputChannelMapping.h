#pragma once

// The host (VST3) channel order of a processor's main input bus, as JUCE's VST3 client sees it.
// Lives in namespace juce next to JUCE's VST3 client code because it uses that code's
// channel-order tables (juce_VST3Common.h); stock JUCE does not provide it.

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace juce
{

/** For each channel index j of the processor's main input bus in JUCE's order, the index of the same
    channel in the host's VST3 order: the inverse of the table JUCE's VST3 wrapper (ChannelMapping in
    juce_VST3Common.h) uses to copy host input channel v into JUCE channel
    getJuceChannelForVst3Channel (v). The result has as many entries as the bus's current layout has
    channels; empty for a null processor, a processor without input bus or a disabled main input bus.
    For layouts that JUCE's tables cannot map one to one (for example discrete sets of more than one
    channel, which no VST3 arrangement produces) the identity is returned.
    Message thread / host control thread only: allocates. */
std::vector<int> getVST3InputChannelMapping(AudioProcessor* processor);

/** The same mapping for one channel set (the building block of the function above). */
std::vector<int> getVST3InputChannelMapping(const AudioChannelSet& layout);

/** false when JUCE 7.0.5's VST3 code has no speaker for some channel of the layout (an unknown or
    wide channel, ambisonic channel 16 or higher, a discrete channel after the first): it would shift
    past 64 bits for it, which is undefined. Such layouts get the identity mapping. */
bool hasVst3SpeakerForEveryChannel(const AudioChannelSet& layout);

} // namespace juce
