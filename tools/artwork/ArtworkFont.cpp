/*
 * Loads the embedded typeface once, on the first call, and hands out fonts of it at the height
 * asked for.
 */
#include "ArtworkFont.h"

#include "shared/EmbeddedResources.h"

#include <stdexcept>

namespace artwork
{

juce::Font robotoFont(float height)
{
    // If the lambda throws, the static is not initialised, so a later call tries loading again.
    static const juce::Typeface::Ptr roboto = []
    {
        const auto data = brisel::getEmbeddedResource("Roboto-Regular.ttf");
        if (data.isEmpty())
            throw std::runtime_error("Roboto-Regular.ttf is not embedded");
        return juce::Typeface::createSystemTypefaceFor(data.data, data.size);
    }();
    return juce::Font(roboto).withHeight(height);
}

} // namespace artwork
