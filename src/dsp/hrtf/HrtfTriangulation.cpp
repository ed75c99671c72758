#include "dsp/hrtf/HrtfTriangulation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

namespace brisel
{
namespace
{
using Vec = juce::Vector3D<double>;

// A pole farther than this from every measurement gets a virtual corner, so that the triangles below
// the lowest (or above the highest) measured ring meet there instead of spanning the gap.
constexpr double poleGapRadians = 10.0 * 3.141592653589793 / 180.0;
// Points on the unit sphere: a face sees a point when the point lies farther than this outside it.
constexpr double visibilityTolerance = 1e-10;
// Rounding may leave a direction on an edge slightly outside both triangles.
constexpr double insideTolerance = 1e-9;

double dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec cross(const Vec& a, const Vec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec unit(const Vec& v)
{
    const auto length = std::sqrt(dot(v, v));
    return length > 0.0 ? v / length : v;
}

struct Face
{
    std::array<int, 3> corners;
    Vec normal;
    double offset;
    bool alive = true;
};

Face makeFace(const std::vector<Vec>& points, int a, int b, int c)
{
    const auto normal = unit(cross(points[std::size_t(b)] - points[std::size_t(a)],
                                   points[std::size_t(c)] - points[std::size_t(a)]));
    return {{a, b, c}, normal, dot(normal, points[std::size_t(a)])};
}

double heightAbove(const Face& face, const Vec& p)
{
    return dot(face.normal, p) - face.offset;
}

/** Four points spanning a solid, found deterministically; throws when the points lie in a plane. */
std::array<int, 4> firstTetrahedron(const std::vector<Vec>& points)
{
    const auto count = static_cast<int>(points.size());
    const auto farthestBy = [&](auto&& measure)
    {
        int best = 0;
        double bestValue = -1.0;
        for (int i = 0; i < count; ++i)
            if (const auto value = measure(points[std::size_t(i)]); value > bestValue)
            {
                bestValue = value;
                best = i;
            }
        return std::make_pair(best, bestValue);
    };

    const auto& p0 = points[0];
    const auto [i1, d1] = farthestBy([&](const Vec& p) { return dot(p - p0, p - p0); });
    const auto& p1 = points[std::size_t(i1)];
    const auto axis = unit(p1 - p0);
    const auto [i2, d2] = farthestBy(
        [&](const Vec& p)
        {
            const auto off = p - p0;
            const auto along = axis * dot(off, axis);
            return dot(off - along, off - along);
        });
    const auto normal = unit(cross(p1 - p0, points[std::size_t(i2)] - p0));
    const auto [i3, d3] = farthestBy([&](const Vec& p) { return std::abs(dot(p - p0, normal)); });
    if (d1 < 1e-12 || d2 < 1e-12 || d3 < 1e-6)
        throw std::invalid_argument("the measured directions lie in one plane");
    return {0, i1, i2, i3};
}

/** The convex hull of points on the unit sphere, incrementally (each point removes the faces it sees
    and is joined to their horizon). Every point becomes a corner. */
std::vector<std::array<int, 3>> convexHull(const std::vector<Vec>& points)
{
    const auto start = firstTetrahedron(points);
    std::vector<Face> faces;
    std::map<std::pair<int, int>, int> faceOfEdge; // directed edge -> the face it belongs to

    const auto addFace = [&](int a, int b, int c)
    {
        faces.push_back(makeFace(points, a, b, c));
        const auto index = static_cast<int>(faces.size()) - 1;
        faceOfEdge[{a, b}] = index;
        faceOfEdge[{b, c}] = index;
        faceOfEdge[{c, a}] = index;
    };

    // The tetrahedron, each face turned to look away from the fourth corner.
    const auto [a, b, c, d] = start;
    for (const auto& [x, y, z, other] : {std::array<int, 4>{a, b, c, d}, std::array<int, 4>{a, b, d, c},
                                         std::array<int, 4>{a, c, d, b}, std::array<int, 4>{b, c, d, a}})
    {
        if (heightAbove(makeFace(points, x, y, z), points[std::size_t(other)]) > 0.0)
            addFace(x, z, y);
        else
            addFace(x, y, z);
    }

    for (int p = 0; p < static_cast<int>(points.size()); ++p)
    {
        if (std::find(start.begin(), start.end(), p) != start.end())
            continue;

        std::vector<int> visible;
        for (int f = 0; f < static_cast<int>(faces.size()); ++f)
            if (faces[std::size_t(f)].alive &&
                heightAbove(faces[std::size_t(f)], points[std::size_t(p)]) > visibilityTolerance)
                visible.push_back(f);
        if (visible.empty())
            throw std::invalid_argument("a measured direction repeats another");

        std::vector<std::pair<int, int>> horizon;
        for (const auto f : visible)
        {
            const auto& corners = faces[std::size_t(f)].corners;
            for (int e = 0; e < 3; ++e)
            {
                const auto from = corners[std::size_t(e)];
                const auto to = corners[std::size_t((e + 1) % 3)];
                const auto across = faceOfEdge.at({to, from});
                if (std::find(visible.begin(), visible.end(), across) == visible.end())
                    horizon.emplace_back(from, to);
            }
        }
        for (const auto f : visible)
        {
            auto& face = faces[std::size_t(f)];
            face.alive = false;
            for (int e = 0; e < 3; ++e)
                faceOfEdge.erase({face.corners[std::size_t(e)], face.corners[std::size_t((e + 1) % 3)]});
        }
        for (const auto& [from, to] : horizon)
            addFace(from, to, p);
    }

    std::vector<std::array<int, 3>> triangles;
    for (const auto& face : faces)
        if (face.alive)
            triangles.push_back(face.corners);
    return triangles;
}

std::array<double, 9> inverseOfColumns(const Vec& a, const Vec& b, const Vec& c)
{
    // The rows of the inverse of [a b c] are the cross products of the other two columns over the
    // determinant.
    const auto bc = cross(b, c), ca = cross(c, a), ab = cross(a, b);
    const auto determinant = dot(a, bc);
    return {bc.x / determinant, bc.y / determinant, bc.z / determinant,
            ca.x / determinant, ca.y / determinant, ca.z / determinant,
            ab.x / determinant, ab.y / determinant, ab.z / determinant};
}
} // namespace

HrtfTriangulation::HrtfTriangulation(const std::vector<juce::Vector3D<double>>& directions)
    : numMeasurements(static_cast<int>(directions.size()))
{
    if (directions.size() < 3)
        throw std::invalid_argument("fewer than three measured directions");
    for (const auto& d : directions)
        corners.push_back(unit(d));

    for (const auto& pole : {Vec{0.0, 0.0, -1.0}, Vec{0.0, 0.0, 1.0}})
    {
        const auto nearest =
            std::max_element(corners.begin(), corners.begin() + numMeasurements,
                             [&](const Vec& x, const Vec& y) { return dot(x, pole) < dot(y, pole); });
        if (std::acos(std::clamp(dot(*nearest, pole), -1.0, 1.0)) > poleGapRadians)
            corners.push_back(pole);
    }

    const auto hull = convexHull(corners);
    std::map<std::pair<int, int>, int> triangleOfEdge;
    for (int t = 0; t < static_cast<int>(hull.size()); ++t)
        for (int e = 0; e < 3; ++e)
            triangleOfEdge[{hull[std::size_t(t)][std::size_t(e)],
                            hull[std::size_t(t)][std::size_t((e + 1) % 3)]}] = t;

    for (const auto& corner : hull)
    {
        Triangle triangle;
        triangle.corners = corner;
        for (int i = 0; i < 3; ++i)
        {
            // The edge opposite corner i runs from corner i + 1 to corner i + 2.
            const auto from = corner[std::size_t((i + 1) % 3)];
            const auto to = corner[std::size_t((i + 2) % 3)];
            triangle.neighbours[std::size_t(i)] = triangleOfEdge.at({to, from});
        }
        triangle.inverse = inverseOfColumns(corners[std::size_t(corner[0])], corners[std::size_t(corner[1])],
                                            corners[std::size_t(corner[2])]);
        triangles.push_back(triangle);
    }
}

HrtfTriangulation::Corners HrtfTriangulation::weightsFor(const juce::Vector3D<double>& direction,
                                                         int& hint) const noexcept
{
    const auto coordinatesIn = [&](const Triangle& t)
    {
        const auto& m = t.inverse;
        return std::array<double, 3>{m[0] * direction.x + m[1] * direction.y + m[2] * direction.z,
                                     m[3] * direction.x + m[4] * direction.y + m[5] * direction.z,
                                     m[6] * direction.x + m[7] * direction.y + m[8] * direction.z};
    };
    const auto isInside = [](const std::array<double, 3>& g)
    {
        const auto sum = g[0] + g[1] + g[2];
        return sum > 0.0 && std::min({g[0], g[1], g[2]}) >= -insideTolerance * sum;
    };

    Corners result;
    if (direction.x == 0.0 && direction.y == 0.0 && direction.z == 0.0)
    {
        result.weights = {1.0f, 0.0f, 0.0f};
        return result;
    }

    // Walk across the edge the direction lies beyond; a walk that does not arrive within a bound
    // (possible near the far side of the sphere) falls back to looking at every triangle.
    const auto numTriangles = static_cast<int>(triangles.size());
    auto current = hint >= 0 && hint < numTriangles ? hint : 0;
    auto g = coordinatesIn(triangles[std::size_t(current)]);
    for (int step = 0; step < 64 && !isInside(g); ++step)
    {
        const auto beyond = std::min_element(g.begin(), g.end()) - g.begin();
        current = triangles[std::size_t(current)].neighbours[std::size_t(beyond)];
        g = coordinatesIn(triangles[std::size_t(current)]);
    }
    if (!isInside(g))
    {
        auto bestMargin = -HUGE_VAL;
        for (int t = 0; t < numTriangles; ++t)
        {
            const auto candidate = coordinatesIn(triangles[std::size_t(t)]);
            const auto sum = candidate[0] + candidate[1] + candidate[2];
            if (sum <= 0.0)
                continue;
            if (const auto margin = std::min({candidate[0], candidate[1], candidate[2]}) / sum;
                margin > bestMargin)
            {
                bestMargin = margin;
                current = t;
                g = candidate;
            }
        }
    }
    hint = current;

    // Measured corners keep their share; a virtual corner's share is dropped.
    const auto& triangle = triangles[std::size_t(current)];
    std::array<double, 3> shares{};
    double total = 0.0;
    int firstMeasured = -1;
    for (int i = 0; i < 3; ++i)
    {
        const auto corner = triangle.corners[std::size_t(i)];
        if (corner >= numMeasurements)
            continue;
        if (firstMeasured < 0)
            firstMeasured = corner;
        shares[std::size_t(i)] = std::max(0.0, g[std::size_t(i)]);
        total += shares[std::size_t(i)];
    }
    for (int i = 0; i < 3; ++i)
    {
        const auto corner = triangle.corners[std::size_t(i)];
        const auto isMeasured = corner < numMeasurements;
        result.measurements[std::size_t(i)] = isMeasured ? corner : firstMeasured;
        if (!isMeasured)
            result.weights[std::size_t(i)] = 0.0f;
        else if (total > 0.0)
            result.weights[std::size_t(i)] = static_cast<float>(shares[std::size_t(i)] / total);
        else // exactly at a virtual pole: its first measured neighbour
            result.weights[std::size_t(i)] = corner == firstMeasured ? 1.0f : 0.0f;
    }
    return result;
}

std::array<int, 3> HrtfTriangulation::getMeasurements(int triangle) const noexcept
{
    auto measurements = triangles[std::size_t(triangle)].corners;
    for (auto& corner : measurements)
        if (corner >= numMeasurements)
            corner = -1;
    return measurements;
}

std::size_t HrtfTriangulation::getMemoryBytes() const noexcept
{
    return corners.capacity() * sizeof(Vec) + triangles.capacity() * sizeof(Triangle);
}

} // namespace brisel
