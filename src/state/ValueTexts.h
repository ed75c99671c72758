#pragma once

// Display texts of parameter values, shared by the parameters themselves and the spherical labels.
// Pure; any non-real-time thread.

#include <juce_core/juce_core.h>

namespace brisel::ValueTexts
{
/** printf-style fixed decimals, e.g. "%0.2f". */
juce::String fixed(float value, int decimals);

/** Radians as whole degrees without a unit ("180", "-90"). */
juce::String wholeDegrees(double radians);

/** "-3.0dB"; "-inf dB" at or below the silence floor. */
juce::String decibels(float value);
} // namespace brisel::ValueTexts
