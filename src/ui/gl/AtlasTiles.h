#pragma once
// Where each sprite of the 3-D view sits in its two 512 x 512 texture atlases ("PackedChannelSources.png"
// and "packedSpeakers.png"): 8 x 8 tiles of 64 pixels, addressed as (column, row) with rows counted from
// the bottom of the image. Constant data; any thread.

#include "layouts/ChannelConfig.h"

#include <juce_graphics/juce_graphics.h>

namespace brisel::atlas
{

inline constexpr int tilesPerSide = 8;
inline constexpr int tilePixels = 64;

/** Fixed tiles of the source atlas. */
inline const juce::Point<int> handleTile{0, 7};
inline const juce::Point<int> glowTile{1, 7};
inline const juce::Point<int> emptySourceTile{3, 7};
/** Fixed tiles of the speaker atlas. */
inline const juce::Point<int> headphoneTile{0, 7};
inline const juce::Point<int> floorShadowTile{7, 7};

/** The source tile of a channel by its speaker's label; the empty tile for labels without one. */
juce::Point<int> sourceTileForLabel(const juce::String& label);

/** The speaker tile of a speaker; speakers 56 and above share the headphone tile, as the renderer
    never draws them. */
juce::Point<int> speakerTileFor(speaker::ID id);

/** The labels that have a tile of their own in the source atlas, sorted. */
const juce::StringArray& labelsWithSourceTiles();

/** Top-left pixel of a tile in the atlas image (image rows run downwards). */
inline juce::Point<int> tileOriginInImage(juce::Point<int> tile)
{
    return {tile.x * tilePixels, (tilesPerSide - 1 - tile.y) * tilePixels};
}

} // namespace brisel::atlas
