#pragma once

// The table of embedded files that the build generates (cmake/EmbeddedResources.cmake). Constant data;
// any thread.

#include <cstddef>

namespace brisel::embedded
{

struct File
{
    const char* name; // the original file name, e.g. "01_FLb.wav"
    const unsigned char* begin;
    const unsigned char* end;
};

extern const File files[];
extern const std::size_t numFiles;

} // namespace brisel::embedded
