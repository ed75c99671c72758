#pragma once
// The editor's drawn face: panel frames, captions with units, knob bodies and scales, meter and fader
// tracks, link frames and the two mode switches, all placed from the laid-out interface script and
// scaled to the skin image. Message thread only.

#include "ScriptLayout.h"

#include <juce_graphics/juce_graphics.h>

namespace artwork
{

struct SkinPalette;

/** Smallest caption height, in window pixels. */
inline constexpr float minimumCaptionHeight = 10.0f;

/** Draws the skin of this layout into an image of imageSize pixels. The switch graphics show the
    layout's own mode and the given skin. */
juce::Image drawSkin(const ScriptLayout& layout, bool advanced, bool dark, juce::Point<int> imageSize);

/** The skin's neutrals. */
SkinPalette skinPalette(bool dark);

} // namespace artwork
