/*
 * Looks a file up among the embedded resources and decodes it through the image cache; a missing
 * resource gives a null image.
 */
#include "ui/views/ViewImages.h"

#include "plugin/EmbeddedResources.h"

namespace brisel
{

juce::Image loadViewImage(const char* fileName)
{
    const auto resource = getEmbeddedResource(fileName);
    if (resource.isEmpty())
        return {};
    return juce::ImageCache::getFromMemory(resource.data, static_cast<int>(resource.size));
}

} // namespace brisel
