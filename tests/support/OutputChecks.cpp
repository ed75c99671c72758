/*
 * Tallies each processed block: samples that are NaN or infinite, finite samples whose magnitude
 * exceeds 2.0, and whether any sample in the checked channels is nonzero.
 */
#include "support/OutputChecks.h"

namespace vantortest
{
namespace
{
constexpr float clipLevel = 2.0f;
}

void OutputFindings::inspect(const juce::AudioBuffer<float>& buffer, int numChannels)
{
    bool audible = false;
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sample = buffer.getSample(channel, i);
            if (!std::isfinite(sample))
                ++nonFiniteSamples;
            else if (std::abs(sample) > clipLevel)
                ++samplesBeyondClip;
            // A NaN also compares unequal to zero, so it marks the block audible too.
            audible = audible || sample != 0.0f;
        }
    ++blocks;
    if (audible)
        ++audibleBlocks;
}

} // namespace vantortest
