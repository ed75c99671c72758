#pragma once
// Every image the editor embeds, by file name, with the function that draws it. Drawing is
// deterministic: the same program draws the same pixels. Message thread only.

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace artwork
{

struct ArtworkImage
{
    juce::String fileName; // as embedded and looked up, e.g. "SkinDark.png"
    std::function<juce::Image()> draw;
};

/** All images, in a fixed order. */
std::vector<ArtworkImage> artworkCatalogue();

/** The window sizes the simple and the advanced skins are drawn for. */
inline const juce::Rectangle<int> simpleWindow{1030, 658};
inline const juce::Rectangle<int> advancedWindow{1407, 853};

} // namespace artwork
