/*
 * Derives two interaural cues from a two-channel buffer. One is the lag at which the
 * cross-correlation of the ears peaks, within ±1.5 ms. The other is the left-over-right RMS ratio
 * in decibels.
 */
#include "support/EarCues.h"

#include <cmath>

namespace vantortest
{

double interauralLagSeconds(const juce::AudioBuffer<float>& ears, double sampleRate)
{
    const auto maxLag = static_cast<int>(0.0015 * sampleRate);
    const auto* left = ears.getReadPointer(0);
    const auto* right = ears.getReadPointer(1);
    auto bestLag = 0;
    auto best = -HUGE_VAL;
    for (auto lag = -maxLag; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        // Skipping maxLag samples at each end keeps n + lag inside the buffer. At 48 kHz, maxLag
        // is 72.
        for (auto n = maxLag; n < ears.getNumSamples() - maxLag; ++n)
            sum += double(left[n]) * right[n + lag];
        if (sum > best)
        {
            best = sum;
            bestLag = lag;
        }
    }
    return bestLag / sampleRate;
}

double interauralLevelDecibels(const juce::AudioBuffer<float>& ears)
{
    const auto n = ears.getNumSamples();
    return 20.0 * std::log10(double(ears.getRMSLevel(0, 0, n)) / double(ears.getRMSLevel(1, 0, n)));
}

} // namespace vantortest
