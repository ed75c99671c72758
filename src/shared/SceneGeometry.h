#pragma once

// The scene the sources live in, stated once. Constants and pure functions, any thread. Standard
// library only, so the offline generators in tools/ use it too.
//
// Axes: +x to the listener's right, +y to the front, +z up, listener at the origin, scene units.
// Angles in radians: azimuth = atan2(x, y), 0 in front, positive to the right, -pi to pi;
// elevation = asin(z / r), positive upwards, -pi/2 to pi/2.
// Positions are limited to the cube -halfWidth ... halfWidth on every axis.

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace brisel::scene
{

/** Half the edge of the scene cube: every coordinate lies in -3 ... 3. */
inline constexpr double halfWidth = 3.0;
/** Distance of a corner of the scene cube from the listener, 3 sqrt(3). */
inline constexpr double cornerDistance = 5.196152422706632;
/** Sources the scene holds at most: the largest input layout (22.2) has 24 channels. */
inline constexpr std::size_t maxNumSources = 24;
/** Elevation of a corner of a cube centred on the listener, asin(1 / sqrt 3), in radians. A literal so
    that it is a constant before any code runs. */
inline constexpr double cubeCornerElevation = 0.61547970867038748;

/** An angle in radians wrapped into -pi ... pi: the remainder of a division by 2 pi, then one turn taken
    away above pi or added below -pi. */
template <typename T>
T wrapAngle(T angle)
{
    constexpr auto pi = static_cast<T>(3.141592653589793238L);
    constexpr auto twoPi = static_cast<T>(2 * 3.141592653589793238L);
    auto wrapped = std::fmod(angle, twoPi);
    if (wrapped > pi)
        wrapped -= twoPi;
    else if (wrapped < -pi)
        wrapped += twoPi;
    return wrapped;
}

/** The standard library's sine and cosine, as a trigonometry policy for the functions here. Any type
    with static sin and cos works, e.g. juce::dsp::FastMathApproximations. */
struct StandardTrig
{
    template <typename T>
    static T sin(T x)
    {
        return std::sin(x);
    }
    template <typename T>
    static T cos(T x)
    {
        return std::cos(x);
    }
};

/** The point at radius r in the direction (azimuth, elevation), radians, as any type brace-built from
    x, y, z: x = r cos(el) sin(az), y = r cos(el) cos(az), z = r sin(el). */
template <typename Vector, typename Trig = StandardTrig>
Vector fromSpherical(double azimuth, double elevation, double radius = 1.0)
{
    const double horizontal = radius * Trig::cos(elevation);
    return Vector{horizontal * Trig::sin(azimuth), horizontal * Trig::cos(azimuth),
                  radius * Trig::sin(elevation)};
}

/** Azimuth of a point (any type with x, y, z) in radians, -pi to pi. 0 for a point on the z axis. */
template <typename Vector>
double azimuthOf(const Vector& p)
{
    return std::atan2(p.x, p.y);
}

/** Distance of a point from the listener. */
template <typename Vector>
double radiusOf(const Vector& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

/** Elevation of a point at distance radius > 0 in radians, -pi/2 to pi/2 (rounding beyond +-1 is
    clamped). */
template <typename Vector>
double elevationOf(const Vector& p, double radius)
{
    return std::asin(std::clamp(p.z / radius, -1.0, 1.0));
}

} // namespace brisel::scene
