#pragma once

// A fixed ambisonic decoding matrix: one row per ACN channel up to Order, one column per speaker of a
// layout (layout speaker order), row-major. Immutable tables, read from any thread.

#include <array>
#include <cstddef>

namespace brisel
{

template <int Order, int NumSpeakers, typename T>
struct DecoderGainMatrix
{
    static constexpr int numRows = (Order + 1) * (Order + 1);
    static constexpr int numSpeakers = NumSpeakers;

    std::array<T, static_cast<std::size_t>(numRows* NumSpeakers)> gains{};

    constexpr T operator()(int row, int speaker) const { return gains[index(row, speaker)]; }
    constexpr T& operator()(int row, int speaker) { return gains[index(row, speaker)]; }
    constexpr const T* data() const { return gains.data(); }

private:
    static constexpr std::size_t index(int row, int speaker)
    {
        return static_cast<std::size_t>(row * NumSpeakers + speaker);
    }
};

} // namespace brisel
