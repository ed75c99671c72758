/*
 * Per-channel ring buffers where add sums sample blocks at absolute times and takeInto moves them
 * into a destination and zeroes the slots for reuse; prepare must run first.
 */
#include "dsp/OutputAccumulator.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace brisel
{

void OutputAccumulator::prepare(int numChannels, int span)
{
    // A power of two lets `& (capacity - 1)` wrap any time: span 300 gives 512, so time 515 lands
    // in slot 3.
    capacity = juce::nextPowerOfTwo(std::max(span, 1));
    storage.assign(std::size_t(numChannels) * std::size_t(capacity), 0.0f);
}

void OutputAccumulator::reset() noexcept
{
    std::fill(storage.begin(), storage.end(), 0.0f);
}

void OutputAccumulator::add(int channel, std::int64_t time, const float* samples, int count) noexcept
{
    auto* target = ring(channel);
    for (int n = 0; n < count; ++n)
        target[(time + n) & (capacity - 1)] += samples[n];
}

void OutputAccumulator::takeInto(int channel, std::int64_t time, float* destination, int count) noexcept
{
    auto* source = ring(channel);
    for (int n = 0; n < count; ++n)
    {
        auto& gathered = source[(time + n) & (capacity - 1)];
        destination[n] += gathered;
        // Cleared once read, so the slot starts empty when the ring wraps back to it.
        gathered = 0.0f;
    }
}

} // namespace brisel
