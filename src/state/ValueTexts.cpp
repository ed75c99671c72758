/*
 * Formats parameter values as display text: fixed decimals, whole degrees from radians, and
 * decibels with a silence floor.
 */
#include "ValueTexts.h"

#include "state/AppDefines.h"

namespace brisel::ValueTexts
{

juce::String fixed(float value, int decimals)
{
    return juce::String::formatted("%0." + juce::String(decimals) + "f", static_cast<double>(value));
}

juce::String wholeDegrees(double radians)
{
    // For example, pi / 2 gives 90.
    return juce::String(juce::roundToInt(radians * 360.0 / juce::MathConstants<double>::twoPi));
}

juce::String decibels(float value)
{
    if (value <= AppDefines::masterGainDecibelMin)
        return "-inf dB";
    return fixed(value, 1) + "dB";
}

} // namespace brisel::ValueTexts
