#pragma once

// A rotation of the scene as a unit quaternion, in the scene frame of SceneGeometry.h (x right, y front,
// z up), right-handed: a positive angle about z turns the front towards the left. Value type and pure
// functions, any thread, no allocation. Standard library only.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace brisel
{

struct Quaternion
{
    double w = 1.0, x = 0.0, y = 0.0, z = 0.0;

    /** The turn by `radians` about the unit axis (ax, ay, az). */
    static Quaternion aboutAxis(double ax, double ay, double az, double radians)
    {
        const auto s = std::sin(radians / 2.0);
        return {std::cos(radians / 2.0), ax * s, ay * s, az * s};
    }

    /** The rotation `other` followed by this one (Hamilton product). */
    Quaternion operator*(const Quaternion& o) const
    {
        return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
    }

    /** The inverse rotation of a unit quaternion. */
    Quaternion conjugate() const { return {w, -x, -y, -z}; }

    bool operator==(const Quaternion& o) const { return w == o.w && x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }

    /** This quaternion scaled to unit length; nothing when a component is not finite or the length is
        too small to give a direction. */
    std::optional<Quaternion> normalised() const
    {
        const auto length = std::sqrt(w * w + x * x + y * y + z * z);
        if (!std::isfinite(length) || length < 1.0e-6)
            return std::nullopt;
        return Quaternion{w / length, x / length, y / length, z / length};
    }

    /** This unit quaternion turned towards the unit quaternion `target` along the shortest way, by at
        most maxRadians (>= 0); `target` itself when it is that close. */
    Quaternion turnedTowards(const Quaternion& target, double maxRadians) const
    {
        auto step = target * conjugate(); // the turn from this orientation to the target
        if (step.w < 0.0)
            step = {-step.w, -step.x, -step.y, -step.z};
        const auto angle = 2.0 * std::acos(std::min(1.0, step.w));
        if (!(angle > maxRadians))
            return target;
        const auto axisLength = std::sin(angle / 2.0);
        const auto part = aboutAxis(step.x / axisLength, step.y / axisLength, step.z / axisLength, maxRadians);
        return (part * *this).normalised().value_or(target);
    }

    /** The 3 x 3 matrix of this unit quaternion, row by row, multiplying column vectors. */
    std::array<double, 9> toMatrix() const
    {
        // clang-format off
        return {1.0 - 2.0 * (y * y + z * z), 2.0 * (x * y - w * z),       2.0 * (x * z + w * y),
                2.0 * (x * y + w * z),       1.0 - 2.0 * (x * x + z * z), 2.0 * (y * z - w * x),
                2.0 * (x * z - w * y),       2.0 * (y * z + w * x),       1.0 - 2.0 * (x * x + y * y)};
        // clang-format on
    }
};

/** A point (any type with x, y, z, brace-built from them) turned by a 3 x 3 matrix, row by row. */
template <typename Vector>
Vector rotated(const std::array<double, 9>& m, const Vector& p)
{
    return Vector{m[0] * p.x + m[1] * p.y + m[2] * p.z, m[3] * p.x + m[4] * p.y + m[5] * p.z,
                  m[6] * p.x + m[7] * p.y + m[8] * p.z};
}

} // namespace brisel
