#pragma once

// Minimal 3-D vector for the offline decoder design (scene frame: x right, y front, z up).

#include <cmath>

namespace brisel::allrad
{

struct Vec3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline Vec3 operator+(Vec3 p, Vec3 q)
{
    return {p.x + q.x, p.y + q.y, p.z + q.z};
}
inline Vec3 operator-(Vec3 p, Vec3 q)
{
    return {p.x - q.x, p.y - q.y, p.z - q.z};
}
inline Vec3 operator*(double s, Vec3 p)
{
    return {s * p.x, s * p.y, s * p.z};
}
inline double dot(Vec3 p, Vec3 q)
{
    return p.x * q.x + p.y * q.y + p.z * q.z;
}
inline Vec3 cross(Vec3 p, Vec3 q)
{
    return {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
}
inline double length(Vec3 p)
{
    return std::sqrt(dot(p, p));
}
inline Vec3 normalised(Vec3 p)
{
    return (1.0 / length(p)) * p;
}

} // namespace brisel::allrad
