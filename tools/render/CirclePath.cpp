// A circular path of the source group around the listener.
#include "CirclePath.h"

#include <cmath>

namespace brisel::render
{
juce::Point<double> CirclePath::positionAt(double seconds) const
{
    // Azimuth is atan2(x, y): 0 in front, growing to the right.
    const auto azimuth = juce::MathConstants<double>::twoPi * seconds / periodSeconds;
    return {radius * std::sin(azimuth), radius * std::cos(azimuth)};
}
} // namespace brisel::render
