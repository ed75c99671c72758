/*
 * Builds triangles whose winding is chosen from geometry, mirrors them for two-sided display, and
 * rescales vertices axis by axis into a box.
 */
#include "ModelMesh.h"

#include <algorithm>

namespace models
{

void ModelMesh::addTriangleFacingAwayFrom(Point inside, int a, int b, int c)
{
    const auto pa = vertices[size_t(a)], pb = vertices[size_t(b)], pc = vertices[size_t(c)];
    // With JUCE's ^ as cross and * as dot product, a normal pointing towards the inside point
    // gives a negative dot. Swapping b and c then reverses the winding.
    const auto normal = (pb - pa) ^ (pc - pa);
    const auto centre = (pa + pb + pc) / 3.0;
    if (normal * (centre - inside) < 0.0)
        std::swap(b, c);
    triangles.push_back({a, b, c});
}

void ModelMesh::addBackFaces()
{
    // The count is taken first so that copies appended in the loop are not copied again.
    const auto count = triangles.size();
    for (size_t i = 0; i < count; ++i)
    {
        const auto t = triangles[i];
        triangles.push_back({t[0], t[2], t[1]});
    }
}

namespace
{
void fitAxis(std::vector<Point>& vertices, double Point::*axis, double low, double high)
{
    const auto [minimum, maximum] =
        std::minmax_element(vertices.begin(), vertices.end(),
                            [axis](const Point& p, const Point& q) { return p.*axis < q.*axis; });
    const auto from = (*minimum).*axis, span = (*maximum).*axis - from;
    for (auto& vertex : vertices)
        vertex.*axis = span > 0.0 ? low + (vertex.*axis - from) * (high - low) / span : low;
}
} // namespace

void fitToExtent(ModelMesh& mesh, const Extent& extent)
{
    fitAxis(mesh.vertices, &Point::x, extent.low.x, extent.high.x);
    fitAxis(mesh.vertices, &Point::y, extent.low.y, extent.high.y);
    fitAxis(mesh.vertices, &Point::z, extent.low.z, extent.high.z);
}

} // namespace models
