#pragma once

// The editor's images by file name ("LinkOn.png"), decoded once through juce::ImageCache from the
// embedded resources. Message thread only (the image cache is not shared across threads here).

#include <juce_graphics/juce_graphics.h>

namespace brisel
{

/** The embedded image of that name, or a null image when it is not embedded (callers then draw a
    vector stand-in). */
juce::Image loadViewImage(const char* fileName);

} // namespace brisel
