/*
 * Packs a unit quaternion into one 64-bit word of four signed 16-bit steps, so it can be published
 * atomically. On read, the word is unpacked and renormalised. A zero word stands for no
 * orientation.
 */
#include "shared/threading/SharedHeadOrientation.h"

#include <algorithm>
#include <array>

namespace brisel
{
namespace
{
constexpr double fullScale = 32767.0;

std::uint64_t pack(const Quaternion& q) noexcept
{
    std::uint64_t word = 0;
    for (const auto component : {q.w, q.x, q.y, q.z})
    {
        // Each component is clamped to [-1, 1] and scaled: 0.5 becomes lround(16383.5) = 16384. w
        // ends in the top 16 bits and z in the lowest.
        const auto step = static_cast<std::int16_t>(std::lround(std::clamp(component, -1.0, 1.0) * fullScale));
        word = (word << 16) | static_cast<std::uint16_t>(step);
    }
    return word;
}

Quaternion unpack(std::uint64_t word) noexcept
{
    std::array<double, 4> components{};
    for (int i = 3; i >= 0; --i, word >>= 16)
        components[static_cast<size_t>(i)] = static_cast<std::int16_t>(word & 0xffffu) / fullScale;
    const Quaternion q{components[0], components[1], components[2], components[3]};
    return q.normalised().value_or(Quaternion{});
}
} // namespace

void SharedHeadOrientation::publish(const Quaternion& orientation) noexcept
{
    if (const auto unit = orientation.normalised())
        packed.store(pack(*unit), std::memory_order_release);
}

void SharedHeadOrientation::clear() noexcept
{
    packed.store(0, std::memory_order_release);
}

std::optional<Quaternion> SharedHeadOrientation::read() const noexcept
{
    const auto word = packed.load(std::memory_order_acquire);
    if (word == 0)
        return std::nullopt;
    return unpack(word);
}

} // namespace brisel
