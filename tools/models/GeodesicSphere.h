#pragma once
// The wire sphere of the ambisonic field picture. Any thread.

#include "ModelMesh.h"

namespace models
{

/** A unit sphere of 92 vertices and 180 triangles: an icosahedron with each edge divided in three and
    the points pushed out to the sphere. */
ModelMesh geodesicSphere();

} // namespace models
