// A direction seen from the listener, in the scene's axes: +x right, +y front, +z up.
#pragma once

#include "shared/SceneGeometry.h"

#include <cmath>

namespace brisel::hrir
{

struct Direction
{
    double x = 0.0, y = 0.0, z = 0.0;
};

inline constexpr double degreesPerRadian = 57.29577951308232;

inline Direction normalised(const Direction& d)
{
    const auto length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return {d.x / length, d.y / length, d.z / length};
}

/** Azimuth in degrees, 0 in front, positive to the right. */
inline double azimuthDegrees(const Direction& d)
{
    return scene::azimuthOf(d) * degreesPerRadian;
}

inline double elevationDegrees(const Direction& d)
{
    return scene::elevationOf(d, scene::radiusOf(d)) * degreesPerRadian;
}

inline double angleBetweenDegrees(const Direction& a, const Direction& b)
{
    const auto u = normalised(a), v = normalised(b);
    const auto cosine = u.x * v.x + u.y * v.y + u.z * v.z;
    return std::acos(std::fmax(-1.0, std::fmin(1.0, cosine))) * degreesPerRadian;
}

} // namespace brisel::hrir
