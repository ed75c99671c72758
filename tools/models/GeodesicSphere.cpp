/*
 * Splits each of the 20 icosahedron faces into a 3 × 3 triangular grid and pushes every grid point
 * out to the unit sphere. The pointAt lambda both computes and deduplicates points through one
 * shared map. Vertex numbers therefore follow the order of faces and of the i, j loops.
 */
#include "GeodesicSphere.h"

#include <map>
#include <tuple>

namespace models
{

ModelMesh geodesicSphere()
{
    constexpr double phi = 1.6180339887498949;
    const Point corners[] = {{-1, phi, 0}, {1, phi, 0}, {-1, -phi, 0}, {1, -phi, 0},
                             {0, -1, phi}, {0, 1, phi}, {0, -1, -phi}, {0, 1, -phi},
                             {phi, 0, -1}, {phi, 0, 1}, {-phi, 0, -1}, {-phi, 0, 1}};
    const int faces[][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    constexpr int divisions = 3;

    ModelMesh mesh;
    // Points on shared edges are made once, found again by their rounded position.
    std::map<std::tuple<long, long, long>, int> made;
    const auto pointAt = [&](const int* face, int i, int j)
    {
        const auto a = corners[face[0]], b = corners[face[1]], c = corners[face[2]];
        // i and j count thirds along the edges a→b and a→c, so i = 1, j = 0 is a third of the way
        // to b before normalising.
        const auto p =
            (a + (b - a) * (double(i) / divisions) + (c - a) * (double(j) / divisions)).normalised();
        // Coordinates are rounded to millionths, so an edge point computed from two faces with
        // slightly different rounding still maps to one vertex.
        const auto key = std::tuple{std::lround(p.x * 1e6), std::lround(p.y * 1e6), std::lround(p.z * 1e6)};
        if (const auto found = made.find(key); found != made.end())
            return found->second;
        mesh.vertices.push_back(p);
        return made[key] = int(mesh.vertices.size()) - 1;
    };

    const Point centre;
    for (const auto& face : faces)
    {
        for (int i = 0; i < divisions; ++i)
        {
            for (int j = 0; i + j < divisions; ++j)
            {
                // Made one by one so that vertices are numbered in a fixed order.
                const auto corner = pointAt(face, i, j);
                const auto right = pointAt(face, i + 1, j);
                const auto up = pointAt(face, i, j + 1);
                mesh.addTriangleFacingAwayFrom(centre, corner, right, up);
                // An upright triangle is made at every (i, j), but the inverted one beside it only
                // away from the far edge. That gives 6 plus 3 triangles per face, 180 in all.
                if (i + j + 1 < divisions)
                {
                    const auto across = pointAt(face, i + 1, j + 1);
                    mesh.addTriangleFacingAwayFrom(centre, right, across, up);
                }
            }
        }
    }
    return mesh;
}

} // namespace models
