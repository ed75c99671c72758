// The GPU vertex records made from a parsed mesh: the 0.2 scale, the colour, and the values of vertices
// that have no normal or texture coordinate.
#include "ui/gl/Shape.h"

#include <gtest/gtest.h>

TEST(Shape, VertexRecordsScaleThePlaneAndFillWhatTheMeshLacks)
{
    WavefrontObjFile file;
    file.loadPlane();
    juce::Array<Shape::Vertex> list;
    const auto colour = juce::Colour::fromFloatRGBA(0.25f, 0.5f, 0.75f, 1.0f);
    Shape::createVertexListFromMesh(file.shapes[0]->mesh, list, colour);

    ASSERT_EQ(list.size(), 4);
    const auto& bottomRight = list.getReference(2);
    EXPECT_FLOAT_EQ(bottomRight.position[0], 0.2f);
    EXPECT_FLOAT_EQ(bottomRight.position[1], -0.2f);
    EXPECT_FLOAT_EQ(bottomRight.normal[2], 0.5f * 0.2f) << "the plane has no normals";
    EXPECT_NEAR(bottomRight.colour[2], 0.75f, 1.0f / 255);
    EXPECT_EQ(bottomRight.textureCoordinate[0], 1.0f);
    EXPECT_EQ(bottomRight.textureCoordinate[1], 1.0f);

    WavefrontObjFile::Mesh bare;
    bare.vertices.add({1.0f, 2.0f, 3.0f});
    list.clear();
    Shape::createVertexListFromMesh(bare, list, colour);
    EXPECT_EQ(list[0].textureCoordinate[0], 0.5f);
    EXPECT_FLOAT_EQ(list[0].position[2], 0.6f);
}
