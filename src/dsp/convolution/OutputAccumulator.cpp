/*
 * Keeps one ring per channel, indexed by time modulo its capacity, for output computed before its
 * time: add sums samples into the slots for their times, and takeInto adds those slots to a
 * destination and zeroes them, so each slot is clear again before a later time maps to it.
 */
#include "dsp/convolution/OutputAccumulator.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace brisel
{

void OutputAccumulator::prepare(int numChannels, int span)
{
    // A power of two, so time & (capacity - 1) is the ring index: a span of 300 gives 512.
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
    // At most two stretches, before and after the ring's end.
    for (int done = 0; done < count;)
    {
        const auto index = int((time + done) & (capacity - 1));
        const auto stretch = std::min(count - done, capacity - index);
        juce::FloatVectorOperations::add(target + index, samples + done, stretch);
        done += stretch;
    }
}

void OutputAccumulator::takeInto(int channel, std::int64_t time, float* destination, int count) noexcept
{
    auto* source = ring(channel);
    for (int done = 0; done < count;)
    {
        const auto index = int((time + done) & (capacity - 1));
        const auto stretch = std::min(count - done, capacity - index);
        juce::FloatVectorOperations::add(destination + done, source + index, stretch);
        // Zeroing frees the slot for the time one capacity later.
        juce::FloatVectorOperations::clear(source + index, stretch);
        done += stretch;
    }
}

} // namespace brisel
