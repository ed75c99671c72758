/*
 * Maps channel labels and speaker identifiers to atlas tiles, and turns a layout's speakers into
 * per-channel uv offsets for the renderer. Source tiles are found by exact label in a sorted table
 * that is built once. Speaker tiles come from indexing a fixed array, and identifiers outside it
 * fall back to the headphone tile. Both per-layout functions share one loop that walks the
 * layout's speakers in catalogue order and converts each tile with uvOffsetOf.
 */
#include "ui/gl/AtlasTiles.h"

#include <map>

namespace brisel::atlas
{

namespace
{
const std::map<juce::String, juce::Point<int>>& sourceTiles()
{
    // Built on first use. Lookups compare labels exactly, letter case included, so "LS" finds
    // nothing while "Ls" does.
    static const std::map<juce::String, juce::Point<int>> tiles{
        {"R", {0, 0}},   {"L", {1, 0}},   {"C", {2, 0}},   {"B", {3, 0}},   {"LC", {4, 0}},  {"RC", {5, 0}},
        {"SL", {6, 0}},  {"SR", {7, 0}},  {"Ls", {0, 1}},  {"Rs", {1, 1}},  {"TB", {2, 1}},  {"BFC", {3, 1}},
        {"BFL", {4, 1}}, {"BFR", {5, 1}}, {"BRL", {6, 1}}, {"BRR", {7, 1}}, {"TBL", {0, 2}}, {"TBR", {1, 2}},
        {"TFC", {2, 2}}, {"TFL", {3, 2}}, {"TFR", {4, 2}}, {"TRL", {5, 2}}, {"TRR", {6, 2}}, {"TSL", {7, 2}},
        {"TSR", {0, 3}}, {"Top", {2, 3}}};
    return tiles;
}

// Indexed by speaker identifier 0 to 55.
const juce::Point<int> speakerTiles[] = {
    {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2},
    {4, 2}, {5, 2}, {6, 2}, {7, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3},
    {0, 4}, {3, 7}, {3, 7}, {1, 0}, {3, 0}, {0, 0}, {2, 0}, {5, 0}, {7, 0}, {4, 0}, {6, 0}, {7, 5},
    {0, 6}, {1, 6}, {2, 6}, {1, 5}, {2, 5}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {2, 5}, {5, 4}, {6, 4},
    {3, 5}, {4, 5}, {5, 5}, {6, 5}, {3, 6}, {4, 6}, {5, 6}, {6, 6}};
} // namespace

juce::Point<int> sourceTileForLabel(const juce::String& label)
{
    const auto found = sourceTiles().find(label);
    return found == sourceTiles().end() ? emptySourceTile : found->second;
}

juce::Point<int> speakerTileFor(speaker::ID id)
{
    // Negative identifiers take the headphone tile too, not only those past the table's end.
    if (id < 0 || id >= static_cast<int>(std::size(speakerTiles)))
        return headphoneTile;
    return speakerTiles[id];
}

const juce::StringArray& labelsWithSourceTiles()
{
    static const juce::StringArray labels = []
    {
        juce::StringArray result;
        // The map iterates in key order, so the list comes out sorted without a separate sort.
        for (const auto& [label, tile] : sourceTiles())
            result.add(label);
        return result;
    }();
    return labels;
}

namespace
{
template <typename TileOf>
std::vector<juce::Point<float>> uvOffsetsOfSpeakers(SpeakerLayout::ID layout, TileOf tileOf)
{
    std::vector<juce::Point<float>> offsets;
    for (const auto id : layoutDefs().at(layout).speakers)
        offsets.push_back(uvOffsetOf(tileOf(id)));
    return offsets;
}
} // namespace

std::vector<juce::Point<float>> getSourcesTextureUVOffsetArray(SpeakerLayout::ID layout)
{
    return uvOffsetsOfSpeakers(layout, [](speaker::ID id)
                               { return sourceTileForLabel(speaker::definitions().at(id).label); });
}

std::vector<juce::Point<float>> getSpeakersTextureUVOffsetArray(SpeakerLayout::ID layout)
{
    return uvOffsetsOfSpeakers(layout, speakerTileFor);
}

} // namespace brisel::atlas
