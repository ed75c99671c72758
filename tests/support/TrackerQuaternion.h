#pragma once

// The quaternion a tracker sends for yaw, pitch and roll in degrees, in its own frame (x front, y left,
// z up; yaw about z, then pitch about y, then roll about x), written out from the half-angle products
// independently of the plug-in's conversions.

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>

namespace vantortest
{

/** w, x, y, z. */
inline std::array<float, 4> trackerQuaternion(double yaw, double pitch, double roll)
{
    const auto half = [](double degrees) { return juce::degreesToRadians(degrees) / 2.0; };
    const double cy = std::cos(half(yaw)), sy = std::sin(half(yaw));
    const double cp = std::cos(half(pitch)), sp = std::sin(half(pitch));
    const double cr = std::cos(half(roll)), sr = std::sin(half(roll));
    return {static_cast<float>(cr * cp * cy + sr * sp * sy), static_cast<float>(sr * cp * cy - cr * sp * sy),
            static_cast<float>(cr * sp * cy + sr * cp * sy), static_cast<float>(cr * cp * sy - sr * sp * cy)};
}

} // namespace vantortest
