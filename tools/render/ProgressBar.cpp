// A text progress bar for long renders.
#include "ProgressBar.h"

#include <string>

namespace brisel::render
{
namespace
{
constexpr int barWidth = 40;
}

// The total is at least 1, so update never divides by zero. An empty input counts as 1 unit.
ProgressBar::ProgressBar(std::ostream& output, juce::int64 totalUnits, bool isVisible)
    : stream(output), total(juce::jmax<juce::int64>(1, totalUnits)), visible(isVisible)
{
}

void ProgressBar::update(juce::int64 done)
{
    // Example: 250 done of 1000 gives 25%, drawn as 25*40/100 = 10 '#' marks and 30 dots. Values
    // beyond the total are clamped to 100%.
    const auto percent = static_cast<int>(juce::jlimit<juce::int64>(0, 100, done * 100 / total));
    if (!visible || percent == shownPercent)
        return;

    shownPercent = percent;
    const auto filled = percent * barWidth / 100;
    stream << "\rrendering [" << std::string(static_cast<size_t>(filled), '#')
           << std::string(static_cast<size_t>(barWidth - filled), '.') << "] " << percent << "%"
           << std::flush;
}

void ProgressBar::finish()
{
    // This forces 100% even when the last update stopped short.
    update(total);
    if (visible)
        stream << "\n" << std::flush;
}
} // namespace brisel::render
