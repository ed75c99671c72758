#pragma once

// Ambisonic channel sets for the processing graph.
//
// JUCE's ambisonic channel sets carry an order but no convention: FuMa and AmbiX layouts of the same
// order get the same set; the convention travels with the SpeakerLayout::ID. JUCE has no ambisonic set
// above order 5, so orders 6 and 7 are carried as discrete sets of 49 and 64 channels.
// All functions are pure; any thread (they may allocate inside juce::AudioChannelSet for large sets).

#include "shared/ChannelConfig.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace brisel
{

/** The channel set of an ambisonic layout: ambisonic(1..5) for 48..55 (FuMa and AmbiX of the same
    order give the same set), discreteChannels(49) for 56, discreteChannels(64) for 57, disabled() for
    every non-ambisonic ID.
    Note: an int argument selects the order overload below; pass a SpeakerLayout::ID (for example
    SpeakerLayout::ID (48)) to select this one. */
juce::AudioChannelSet createAmbisonicChannelSet(SpeakerLayout::ID id);

/** ambisonic(order) for orders 0 to 5, discreteChannels((order + 1)^2) for 6 and above; disabled() for
    a negative order. */
juce::AudioChannelSet createAmbisonicChannelSet(int order);

/** 7 for a set of 64 channels, 6 for a set of 49 channels (whatever their types), otherwise
    set.getAmbisonicOrder() (the order of an ambisonic set, -1 for any other set). */
int getAmbisonicOrder(const juce::AudioChannelSet& set);

} // namespace brisel
