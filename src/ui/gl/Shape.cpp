/*
 * Loads OBJ text into shapeFile, then gives each parsed shape a VertexBuffer that holds its
 * vertices and 32-bit indices in GL buffers. draw binds each buffer in turn, enables the
 * attributes, draws its indices as triangles and disables them again. The GL calls in
 * construction, drawing and destruction need the context current on the calling thread.
 */
#include "ui/gl/Shape.h"

namespace
{
// Shrinks models to a fifth: the sprite plane's corners at -1 and 1 become -0.2 and 0.2.
constexpr float meshScale = 0.2f;
} // namespace

Shape::Shape(juce::OpenGLContext& context)
{
    shapeFile.loadPlane();
    createVertexBuffers(context);
}

Shape::Shape(juce::OpenGLContext& context, WavefrontObjFile::AmbisonicModelParts part)
{
    shapeFile.loadAmbisonicVisualizer(part);
    createVertexBuffers(context);
}

void Shape::createVertexBuffers(juce::OpenGLContext& context)
{
    for (auto* shape : shapeFile.shapes)
        vertexBuffers.add(new VertexBuffer(context, *shape));
}

void Shape::draw(juce::OpenGLContext&, Attributes& attributes)
{
    using namespace juce::gl;
    for (auto* buffer : vertexBuffers)
    {
        buffer->bind();
        attributes.enable();
        // The null pointer is an offset of zero into the bound index buffer.
        glDrawElements(GL_TRIANGLES, buffer->numIndices, GL_UNSIGNED_INT, nullptr);
        attributes.disable();
    }
}

void Shape::createVertexListFromMesh(const WavefrontObjFile::Mesh& mesh, juce::Array<Vertex>& list,
                                     juce::Colour colour)
{
    using Mesh = WavefrontObjFile::Mesh;
    for (int i = 0; i < mesh.vertices.size(); ++i)
    {
        const auto& v = mesh.vertices.getReference(i);
        // The normal and texture lists may be shorter than the vertex list; vertex i pairs with
        // entry i, or else with the mesh's absent value.
        const auto& n = i < mesh.normals.size() ? mesh.normals.getReference(i) : Mesh::absentNormal;
        const auto& t =
            i < mesh.textureCoords.size() ? mesh.textureCoords.getReference(i) : Mesh::absentTextureCoord;
        list.add(
            {{v.x * meshScale, v.y * meshScale, v.z * meshScale},
             {n.x * meshScale, n.y * meshScale, n.z * meshScale},
             {colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha()},
             {t.x, t.y}});
    }
}

//==============================================================================
Shape::VertexBuffer::VertexBuffer(juce::OpenGLContext& context, WavefrontObjFile::Shape& shape)
    : numIndices(shape.mesh.indices.size()), openGLContext(context)
{
    using namespace juce::gl;
    juce::Array<Vertex> vertices;
    // The colour is always green; the view's fragment shader sets its own colours and does not
    // read it.
    createVertexListFromMesh(shape.mesh, vertices, juce::Colours::green);

    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex)) * vertices.size(),
                 vertices.getRawDataPointer(), GL_STATIC_DRAW);

    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // numIndices counts 32-bit indices, which matches the GL_UNSIGNED_INT that draw passes.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(juce::uint32)) * numIndices,
                 shape.mesh.indices.getRawDataPointer(), GL_STATIC_DRAW);
}

Shape::VertexBuffer::~VertexBuffer()
{
    using namespace juce::gl;
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
}

void Shape::VertexBuffer::bind()
{
    using namespace juce::gl;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
}
