#pragma once
// Where each sprite of the 3-D view sits in its two 1024 x 1024 texture atlases
// ("PackedChannelSources.png" and "packedSpeakers.png"): 8 x 8 tiles of 128 pixels, addressed as
// (column, row) with rows counted from the bottom of the image. A tile has twice the pixels of the
// largest sprite the view draws at its default size, so sprites stay sharp at twice that size.
// Constant data; any thread.

#include "shared/ChannelConfig.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace brisel::atlas
{

inline constexpr int tilesPerSide = 8;
inline constexpr int tilePixels = 128;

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

/** The texture coordinate of a tile's bottom-left corner, (column, row) / 8, and the side of a tile in
    texture coordinates. */
inline juce::Point<float> uvOffsetOf(juce::Point<int> tile)
{
    return tile.toFloat() / static_cast<float>(tilesPerSide);
}
inline constexpr float uvScale = 1.0f / tilesPerSide;

/** The tiles of a layout's speakers in channel order, as uv offsets: their channel sources in the
    source atlas, or their speaker pictures in the speaker atlas. Throw std::out_of_range for a layout
    that is not in the catalogue. Allocate: not for the audio thread. */
std::vector<juce::Point<float>> getSourcesTextureUVOffsetArray(SpeakerLayout::ID layout);
std::vector<juce::Point<float>> getSpeakersTextureUVOffsetArray(SpeakerLayout::ID layout);

/** Top-left pixel of a tile in the atlas image (image rows run downwards). */
inline juce::Point<int> tileOriginInImage(juce::Point<int> tile)
{
    return {tile.x * tilePixels, (tilesPerSide - 1 - tile.y) * tilePixels};
}

} // namespace brisel::atlas
