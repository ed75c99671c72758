#include "plugin/EmbeddedResources.h"

#include "BinaryData.h"

#include <cstring>

namespace brisel
{

EmbeddedResource getEmbeddedResource(const char* fileName)
{
    if (fileName == nullptr)
        return {};

    // The binary-data compiler mangles names into identifiers; the original names sit in a parallel list.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        if (std::strcmp(BinaryData::originalFilenames[i], fileName) != 0)
            continue;

        int size = 0;
        if (const auto* data = BinaryData::getNamedResource(BinaryData::namedResourceList[i], size))
            return {data, static_cast<std::size_t>(size)};
    }
    return {};
}

} // namespace brisel
