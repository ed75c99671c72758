#pragma once

// Convex hull of a few directions around the origin, as outward-oriented triangles (the VBAP
// triangulation). Faces with four or more coplanar corners are reported instead of triangulated, so
// the caller can split them symmetrically.

#include "Vec3.h"

#include <array>
#include <vector>

namespace brisel::allrad
{

struct ConvexHull
{
    std::vector<std::array<int, 3>> triangles;  // corner indices, counter-clockwise seen from outside
    std::vector<std::vector<int>> polygonFaces; // corner indices of faces with more than three corners
};

/** Brute force over all corner triples; meant for the few dozen points of a speaker layout. */
ConvexHull computeConvexHull(const std::vector<Vec3>& points);

} // namespace brisel::allrad
