#pragma once

// Write face of the input and output layout selection. A layout the side does not support selects
// the side's first supported layout. Message thread.

#include "shared/ChannelConfig.h"

namespace brisel
{

class IChannelConfigController
{
public:
    virtual ~IChannelConfigController() = default;

    virtual void beginChannelConfigChange(SpeakerLayout::IOType io) = 0;
    virtual void endChannelConfigChange(SpeakerLayout::IOType io) = 0;
    virtual void setChannelConfig(SpeakerLayout::IOType io, SpeakerLayout::ID id) = 0;
};

} // namespace brisel
