#pragma once

// The largest change from one sample to the next in either ear: a click or a zipper shows as a step
// larger than the same signal's own. Test thread only.

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace brisel::test
{

/** The largest |x[i] - x[i - 1]| over both ears for i in [from, to); to < 0 means the buffer's end. */
inline float largestStep(const juce::AudioBuffer<float>& ears, int from, int to = -1)
{
    const auto end = to < 0 ? ears.getNumSamples() : to;
    float largest = 0.0f;
    for (int ear = 0; ear < 2; ++ear)
        for (int i = std::max(1, from); i < end; ++i)
            largest = std::max(largest, std::abs(ears.getSample(ear, i) - ears.getSample(ear, i - 1)));
    return largest;
}

} // namespace brisel::test
