#pragma once

// Lookup of the data compiled into the program (binaural responses, interface script, typeface, images,
// models) by original file name. Stateless and lock-free: any thread may call it.

#include <cstddef>

namespace brisel
{

/** One embedded file: its bytes live as long as the program. Empty when the file is not embedded. */
struct EmbeddedResource
{
    const void* data = nullptr;
    std::size_t size = 0;

    bool isEmpty() const noexcept { return data == nullptr; }
};

/** The file embedded from resources/ under this name (e.g. "01_FLb.wav"), or an empty resource. */
EmbeddedResource getEmbeddedResource(const char* fileName);

} // namespace brisel
