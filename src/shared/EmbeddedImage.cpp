/*
 * Finds the embedded bytes by file name, then decodes them through JUCE's image cache.
 */
#include "shared/EmbeddedImage.h"

#include "shared/EmbeddedResources.h"

namespace brisel
{

juce::Image loadEmbeddedImage(const char* fileName)
{
    const auto resource = getEmbeddedResource(fileName);
    if (resource.isEmpty())
        return {};
    return juce::ImageCache::getFromMemory(resource.data, static_cast<int>(resource.size));
}

} // namespace brisel
