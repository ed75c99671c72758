#pragma once

#include "shared/ChannelConfig.h"

#include <juce_events/juce_events.h>
#include <set>

namespace brisel
{

/** The layouts the host's current buses can carry. Broadcasts a change (message thread) whenever
    the host applied a new bus layout. */
class IPreferredChannelConfigProvider : public juce::ChangeBroadcaster
{
public:
    ~IPreferredChannelConfigProvider() override = default;

    virtual std::set<SpeakerLayout::ID> getPreferredChannelConfigList(SpeakerLayout::IOType io) = 0;
};

} // namespace brisel
