/*
 * Paints the 3-D view's two texture atlases into square transparent images, each sprite placed in
 * the tile the atlas tables assign it. `tileArea` turns a tile's grid coordinates into its pixel
 * square. The shared icon painters then draw into that square, so atlas sprites match the single
 * images. The speaker atlas skips every id from `lfe` upward and paints each shared tile only
 * once.
 */
#include "Atlases.h"

#include "Icons.h"
#include "Palette.h"
#include "SpeakerSprite.h"
#include "ui/gl/AtlasTiles.h"

namespace artwork
{

namespace
{
using namespace brisel;

// The image side equals the number of tiles across times the pixel size of one tile, so every tile
// fits exactly with no margin.
constexpr int atlasSize = atlas::tilesPerSide * atlas::tilePixels;

// Uses the pixel origin the atlas tables compute for the tile and converts it to float, as the
// painters expect.
juce::Rectangle<float> tileArea(juce::Point<int> tile)
{
    return juce::Rectangle<int>(atlas::tilePixels, atlas::tilePixels)
        .withPosition(atlas::tileOriginInImage(tile))
        .toFloat();
}

// The gradient runs from the centre to the right edge, so it reaches zero alpha at the ellipse's
// rim. It peaks at 0.75 of the radius, which leaves a bright ring around a nearly clear middle.
void paintGlowRing(juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto c = area.getCentre();
    juce::ColourGradient glow(accent::pink.withAlpha(0.0f), c.x, c.y, accent::pink.withAlpha(0.0f),
                              area.getRight(), c.y, true);
    glow.addColour(0.55, accent::pink.withAlpha(0.05f));
    glow.addColour(0.75, accent::pink.withAlpha(0.55f));
    glow.addColour(0.9, accent::pink.withAlpha(0.15f));
    g.setGradientFill(glow);
    g.fillEllipse(area);
}
} // namespace

juce::Image drawSourceAtlas()
{
    auto image = blankImage(atlasSize, atlasSize);
    juce::Graphics g(image);
    for (const auto& label : atlas::labelsWithSourceTiles())
        paintChannelSource(g, tileArea(atlas::sourceTileForLabel(label)), label);
    paintPanHandle(g, tileArea(atlas::handleTile));
    paintGlowRing(g, tileArea(atlas::glowTile));
    return image; // the empty tile stays transparent
}

juce::Image drawSpeakerAtlas()
{
    auto image = blankImage(atlasSize, atlasSize);
    juce::Graphics g(image);
    for (const auto& [id, info] : speaker::definitions())
    {
        // Only ids below `lfe` get a cabinet here.
        if (id >= speaker::lfe)
            continue;
        const auto tile = atlas::speakerTileFor(id);
        // Shared tiles (speakers without a direction, and duplicates) are painted once, by the lowest id.
        if (id == speaker::centreNoDirection || tile == atlas::emptySourceTile)
            continue;
        // Scans every lower id, except the directionless centre, for the same tile. If one is
        // found, that id has already painted it, so each tile is drawn once by its lowest owner.
        bool paintedByLower = false;
        for (int other = 0; other < id; ++other)
            paintedByLower |=
                atlas::speakerTileFor(speaker::ID(other)) == tile && other != speaker::centreNoDirection;
        if (!paintedByLower)
            paintSpeakerSprite(g, tileArea(tile), info.position);
    }
    paintHeadphone(g, tileArea(atlas::headphoneTile));
    paintFloorShadow(g, tileArea(atlas::floorShadowTile));
    return image;
}

} // namespace artwork
