#pragma once
// A triangle mesh under construction by the model generator (GL frame: x right, y up, -z to the front
// of the listener). Triangles hold 0-based vertex numbers and face outwards when their corners run
// anticlockwise. Any thread; one at a time.

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <vector>

namespace models
{

using Point = juce::Vector3D<double>;

struct ModelMesh
{
    std::vector<Point> vertices;
    std::vector<std::array<int, 3>> triangles;

    /** Appends the triangle, turned if needed so that it faces away from the inside point. A triangle
        with zero area is kept as given. */
    void addTriangleFacingAwayFrom(Point inside, int a, int b, int c);

    /** Appends a copy of every triangle with the opposite winding, so the surface shows from both sides
        when back faces are culled. */
    void addBackFaces();
};

/** Scales and shifts each axis so that the vertices span exactly [low, high] on it; an axis on which
    the mesh is flat is moved to low. */
struct Extent
{
    Point low, high;
};
void fitToExtent(ModelMesh& mesh, const Extent& extent);

} // namespace models
