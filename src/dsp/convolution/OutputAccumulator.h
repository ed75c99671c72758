#pragma once
// Output computed ahead of its time, summed per channel in a ring until the time comes. Owned by the
// convolver: prepare on a preparing thread (it allocates), the rest on the processing thread, never
// allocating.

#include <cstdint>
#include <vector>

namespace brisel
{

class OutputAccumulator
{
public:
    /** Room for span (>= 1) samples ahead of the oldest not yet taken, per channel, all zero. */
    void prepare(int numChannels, int span);
    void reset() noexcept;

    /** Adds count samples to channel at the times [time, time + count). */
    void add(int channel, std::int64_t time, const float* samples, int count) noexcept;

    /** Adds what channel has gathered for [time, time + count) to destination and forgets it. */
    void takeInto(int channel, std::int64_t time, float* destination, int count) noexcept;

    std::size_t getWorkingMemoryBytes() const noexcept { return sizeof(float) * storage.size(); }

private:
    float* ring(int channel) noexcept { return storage.data() + std::size_t(channel) * std::size_t(capacity); }

    int capacity = 0;
    std::vector<float> storage; // [channel][capacity]
};

} // namespace brisel
