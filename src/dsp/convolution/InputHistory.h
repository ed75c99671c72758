#pragma once
// The latest input of each channel in a ring that holds every sample twice, a capacity apart, so that
// any stretch up to the capacity reads as one contiguous array. Owned by the convolver: prepare on a
// preparing thread (it allocates), the rest on the processing thread, never allocating.

#include <cstdint>
#include <vector>

namespace brisel
{

class InputHistory
{
public:
    /** Room for the latest span samples (>= 1) of numChannels channels, all zero. */
    void prepare(int numChannels, int span);
    void reset() noexcept;

    /** inputs[c] + offset: count new samples of channel c, for the times [time, time + count). */
    void write(const float* const* inputs, int offset, int count, std::int64_t time) noexcept;

    /** channel's samples from time on (before time 0: zeros), contiguous for up to the span; valid up
        to the last time written and for the span before it. */
    const float* read(int channel, std::int64_t time) const noexcept;

    std::size_t getWorkingMemoryBytes() const noexcept { return sizeof(float) * storage.size(); }

private:
    int capacity = 0;
    std::vector<float> storage; // [channel][2 * capacity]
};

} // namespace brisel
