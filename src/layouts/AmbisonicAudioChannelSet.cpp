/*
 * Converts between ambisonic orders and JUCE channel sets. The ID overload rejects non-ambisonic
 * layouts and then defers to the order overload. getAmbisonicOrder reads orders 6 and 7 back from
 * their discrete channel counts.
 */
#include "layouts/AmbisonicAudioChannelSet.h"

namespace brisel
{

juce::AudioChannelSet createAmbisonicChannelSet(SpeakerLayout::ID id)
{
    if (!SpeakerLayout::isAmbisonic(id))
        return juce::AudioChannelSet::disabled();
    return createAmbisonicChannelSet(SpeakerLayout::getNumAmbisonicOrder(id));
}

juce::AudioChannelSet createAmbisonicChannelSet(int order)
{
    if (order < 0)
        return juce::AudioChannelSet::disabled();
    if (order < 6)
        return juce::AudioChannelSet::ambisonic(order);
    // Order 6 gives 7 × 7 = 49 discrete channels and order 7 gives 64, the two counts
    // getAmbisonicOrder turns back into orders.
    return juce::AudioChannelSet::discreteChannels((order + 1) * (order + 1));
}

int getAmbisonicOrder(const juce::AudioChannelSet& set)
{
    // The count is checked first because set.getAmbisonicOrder() gives -1 for the discrete sets
    // used for orders 6 and 7.
    switch (set.size())
    {
    case 64:
        return 7;
    case 49:
        return 6;
    default:
        return set.getAmbisonicOrder();
    }
}

} // namespace brisel
