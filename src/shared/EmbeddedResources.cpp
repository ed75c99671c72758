/*
 * Searches the generated file table linearly for an exact name match; the first match gives a
 * pointer and a byte length.
 */
#include "shared/EmbeddedResources.h"

#include "shared/EmbeddedFileTable.h"

#include <cstring>

namespace brisel
{

EmbeddedResource getEmbeddedResource(const char* fileName)
{
    // A null name yields an empty resource.
    if (fileName == nullptr)
        return {};

    for (std::size_t i = 0; i < embedded::numFiles; ++i)
    {
        const auto& file = embedded::files[i];
        if (std::strcmp(file.name, fileName) == 0)
            return {file.begin, static_cast<std::size_t>(file.end - file.begin)};
    }
    return {};
}

} // namespace brisel
