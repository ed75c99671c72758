#pragma once
// The one typeface of the artwork: the Roboto face the editor embeds, so every drawing is the same
// on every machine. Message thread (JUCE's font machinery).

#include <juce_graphics/juce_graphics.h>

namespace artwork
{

/** Roboto Regular at this height in pixels; throws std::runtime_error when the face is not embedded. */
juce::Font robotoFont(float height);

} // namespace artwork
