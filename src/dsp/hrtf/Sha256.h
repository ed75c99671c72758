#pragma once
// SHA-256 (FIPS 180-4) of a block of bytes: the content hash that tells a listener's SOFA file from
// another or from a changed copy of itself. Pure; any thread.

#include <cstddef>
#include <string>

namespace brisel::hrir
{

/** The digest as 64 lower-case hex digits. */
std::string sha256Hex(const void* data, std::size_t size);

} // namespace brisel::hrir
