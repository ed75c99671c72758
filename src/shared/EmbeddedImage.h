#pragma once
// An embedded image by file name, decoded once through JUCE's image cache. Message thread only.

#include <juce_graphics/juce_graphics.h>

namespace brisel
{

/** The embedded image of this name (e.g. "SkinDark.png"), or a null image when none is embedded. */
juce::Image loadEmbeddedImage(const char* fileName);

} // namespace brisel
