#pragma once
// The 3-D view's two texture atlases, every sprite in the tile the atlas tables give it.
// Message thread only.

#include <juce_graphics/juce_graphics.h>

namespace artwork
{

/** "PackedChannelSources.png": a source ball per channel label, the handle, the glow ring, an empty tile. */
juce::Image drawSourceAtlas();

/** "packedSpeakers.png": a cabinet per speaker direction, the headphone and the floor shadow. */
juce::Image drawSpeakerAtlas();

} // namespace artwork
