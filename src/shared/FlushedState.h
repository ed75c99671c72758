#pragma once

#include <cmath>

namespace brisel
{

/** A recursive filter's state value after a block: zeroed when denormal-sized (at most 1e-8) or not
    finite, so that one bad input sample does not silence or poison the source for good. */
template <typename FloatType>
FloatType flushed(FloatType value) noexcept
{
    return std::isfinite(value) && std::abs(value) > FloatType(1e-8) ? value : FloatType(0);
}

} // namespace brisel
