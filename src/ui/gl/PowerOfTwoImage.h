#pragma once
// Images as OpenGL textures want them: both sides powers of two. Any thread (pure function of the
// image).

#include <juce_graphics/juce_graphics.h>

namespace brisel
{

/** The image unchanged when both sides are powers of two, else rescaled (medium quality) to the next
    power of two of each side, at most 1024. */
juce::Image resizeImageToPowerOfTwo(juce::Image image);

} // namespace brisel
