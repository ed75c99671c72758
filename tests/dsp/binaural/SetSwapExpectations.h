#pragma once

// What a headphone renderer that takes another head-related set while it plays must sound like, against
// two renderers that had the old and the new set all along. Test thread only.

#include "LargestStep.h"

#include <gtest/gtest.h>

namespace brisel::test
{

/** The swap is taken at sample fadeStart and faded in by fadeEnd: during the fade no step beyond those
    of the old and the new set alone (5 % spare); before it exactly the old set's output; once the new
    set's equaliser has heard only the signal since the swap (8192 samples after the fade), the new
    set's within 1e-4 of its peak. */
inline void expectCleanSwap(const juce::AudioBuffer<float>& swapped, const juce::AudioBuffer<float>& before,
                            const juce::AudioBuffer<float>& after, int fadeStart, int fadeEnd)
{
    EXPECT_LE(largestStep(swapped, fadeStart, fadeEnd),
              1.05f *
                  std::max(largestStep(before, fadeStart, fadeEnd), largestStep(after, fadeStart, fadeEnd)));

    const auto peak = after.getMagnitude(0, fadeStart);
    for (int ear = 0; ear < 2; ++ear)
        for (int i = 0; i < swapped.getNumSamples(); ++i)
        {
            if (i < fadeStart)
            {
                ASSERT_EQ(swapped.getSample(ear, i), before.getSample(ear, i)) << i;
            }
            else if (i > fadeEnd + 8192)
            {
                ASSERT_NEAR(swapped.getSample(ear, i), after.getSample(ear, i), 1e-4f * peak) << i;
            }
        }
}

} // namespace brisel::test
