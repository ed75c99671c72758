#include "dsp/convolution/InputHistory.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace brisel
{

void InputHistory::prepare(int numChannels, int span)
{
    capacity = juce::nextPowerOfTwo(std::max(span, 1));
    storage.assign(std::size_t(numChannels) * std::size_t(2 * capacity), 0.0f);
}

void InputHistory::reset() noexcept
{
    std::fill(storage.begin(), storage.end(), 0.0f);
}

void InputHistory::write(const float* const* inputs, int offset, int count, std::int64_t time) noexcept
{
    const auto numChannels = storage.size() / std::size_t(2 * capacity);
    for (std::size_t c = 0; c < numChannels; ++c)
    {
        auto* ring = storage.data() + c * std::size_t(2 * capacity);
        const auto* samples = inputs[c] + offset;
        // At most two stretches, before and after the ring's end, each stored in both copies.
        for (int done = 0; done < count;)
        {
            const auto index = int((time + done) & (capacity - 1));
            const auto stretch = std::min(count - done, capacity - index);
            std::copy(samples + done, samples + done + stretch, ring + index);
            std::copy(samples + done, samples + done + stretch, ring + index + capacity);
            done += stretch;
        }

        // Calls of a few dozen samples come between other work that evicts the ring: the next call's
        // lines are fetched now, so that its stores do not wait for memory.
        constexpr int floatsPerLine = 64 / int(sizeof(float));
        for (int ahead = 0; ahead < count; ahead += floatsPerLine)
        {
            const auto index = std::size_t((time + count + ahead) & (capacity - 1));
            __builtin_prefetch(ring + index, 1);
            __builtin_prefetch(ring + index + std::size_t(capacity), 1);
        }
    }
}

const float* InputHistory::read(int channel, std::int64_t time) const noexcept
{
    return storage.data() + std::size_t(channel) * std::size_t(2 * capacity) + std::size_t(time & (capacity - 1));
}

} // namespace brisel
