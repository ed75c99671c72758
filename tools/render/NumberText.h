#pragma once

// Strict reading of numbers typed on the command line: the whole text must be one finite number,
// so that "1.5x" or "abc" is an error rather than a silent 0.

#include <juce_core/juce_core.h>

#include <optional>

namespace brisel::render
{
std::optional<double> parseNumber(const juce::String& text);
} // namespace brisel::render
