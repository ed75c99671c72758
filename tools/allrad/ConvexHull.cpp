/*
 * Finds the hull faces by testing every triple of points: a triple spans a face when no other
 * point lies strictly on both sides of its plane. Triangular faces are stored with outward
 * winding, while a face that has more than three coplanar points is stored once as a sorted index
 * set in polygonFaces. The work grows with the fourth power of the point count, which stays small
 * for a speaker layout.
 */
#include "ConvexHull.h"

#include <algorithm>
#include <set>

namespace brisel::allrad
{
namespace
{
constexpr double planeTolerance = 1e-9;
}

ConvexHull computeConvexHull(const std::vector<Vec3>& points)
{
    ConvexHull hull;
    std::set<std::vector<int>> polygons;
    const int n = static_cast<int>(points.size());

    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k)
            {
                const Vec3 normal = cross(points[j] - points[i], points[k] - points[i]);
                // Collinear triples, including ones with a repeated point, have a vanishing normal
                // and span no plane.
                if (length(normal) < planeTolerance)
                    continue;

                int above = 0;
                int below = 0;
                std::vector<int> onPlane{i, j, k};
                for (int p = 0; p < n; ++p)
                {
                    if (p == i || p == j || p == k)
                        continue;
                    // Dividing by the normal's length makes this a true signed distance, so the
                    // tolerance is in the points' own units.
                    const double side = dot(normal, points[p] - points[i]) / length(normal);
                    if (side > planeTolerance)
                        ++above;
                    else if (side < -planeTolerance)
                        ++below;
                    else
                        onPlane.push_back(p);
                }
                if (above > 0 && below > 0)
                    continue;

                // Every triple of a many-cornered face finds the same sorted set, and the std::set
                // keeps it only once.
                if (onPlane.size() > 3)
                {
                    std::sort(onPlane.begin(), onPlane.end());
                    polygons.insert(onPlane);
                }
                else if (above == 0)
                    hull.triangles.push_back({i, j, k});
                else
                    hull.triangles.push_back({i, k, j});
            }

    hull.polygonFaces.assign(polygons.begin(), polygons.end());
    return hull;
}

} // namespace brisel::allrad
