#pragma once

// Which controls have an effect for a pair of input and output layouts (for example, a mono input
// has no width and no rotation; a binaural output has no transcoding order). Pure; any thread.

#include "shared/ChannelConfig.h"

namespace brisel
{

/** Identifiers not governed by the layouts are always available. */
bool isParameterAvailableFor(const juce::String& id, ChannelIO layouts);

} // namespace brisel
