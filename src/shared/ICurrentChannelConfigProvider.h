#pragma once

// Read face of the chosen input and output layouts, always derived from the layout parameter's label.
// Any thread; no allocation.

#include "shared/ChannelConfig.h"

namespace brisel
{

class ICurrentChannelConfigProvider
{
public:
    virtual ~ICurrentChannelConfigProvider() = default;

    virtual SpeakerLayout::ID getCurrentChannelConfig(SpeakerLayout::IOType io) const = 0;
};

} // namespace brisel
