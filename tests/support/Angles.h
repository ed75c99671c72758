#pragma once

// The angle constants tests write their expectations with.

namespace vantortest
{

inline constexpr double pi = 3.14159265358979323846;
/** One degree in radians: `30 * degrees`. */
inline constexpr double degrees = pi / 180.0;

} // namespace vantortest
