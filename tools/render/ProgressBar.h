#pragma once

// A text progress bar for long renders, redrawn in place on one line.

#include <juce_core/juce_core.h>

#include <ostream>

namespace brisel::render
{
class ProgressBar
{
public:
    /** A hidden bar draws nothing: short renders finish before anyone would look at it. */
    ProgressBar(std::ostream& stream, juce::int64 total, bool visible);

    /** Redraws only when the whole percentage changes, so the stream stays small. */
    void update(juce::int64 done);

    /** Completes the line. */
    void finish();

private:
    std::ostream& stream;
    const juce::int64 total;
    const bool visible;
    int shownPercent = -1;
};
} // namespace brisel::render
