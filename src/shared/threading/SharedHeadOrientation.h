#pragma once

// The head orientation handed from the tracker to the audio thread and the views in one atomic word:
// the four quaternion components in 16 bits each (steps of 1/32767, under 0.01 degrees). The zero word
// means "no orientation" (tracking off); no unit quaternion packs to it, since one of its components is
// at least 0.5. Owned by the state controller. One writer thread at a time; any number of readers,
// wait-free.

#include "shared/Quaternion.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace brisel
{

class SharedHeadOrientation
{
public:
    /** Renormalised before it is stored; a quaternion with no direction (zero or not finite) leaves
        the last orientation in place. */
    void publish(const Quaternion& orientation) noexcept;
    /** Switches the orientation off. */
    void clear() noexcept;

    /** The last published orientation, renormalised after unpacking. */
    std::optional<Quaternion> read() const noexcept;

private:
    std::atomic<std::uint64_t> packed{0};
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
};

} // namespace brisel
