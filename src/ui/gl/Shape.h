#pragma once
// A model or the sprite quad in OpenGL buffers, ready to draw with the 3-D view's shader. Created, drawn
// and deleted on the render thread while its context is active; deleting it frees the buffers.

#include "ui/gl/Attributes.h"
#include "ui/gl/WavefrontObjFile.h"

class Shape
{
public:
    /** The sprite quad (side 0.4 once scaled, in the z = 0 plane). */
    explicit Shape(juce::OpenGLContext& context);
    /** One compiled-in model, at one fifth of its stored size. */
    Shape(juce::OpenGLContext& context, WavefrontObjFile::AmbisonicModelParts part);

    /** Draws every buffer as triangles with the program whose attributes are given. */
    void draw(juce::OpenGLContext& context, Attributes& attributes);

    /** One vertex as the GPU reads it: 48 bytes. */
    struct Vertex
    {
        float position[3];
        float normal[3];
        float colour[4]; // red, green, blue, alpha, 0 to 1
        float textureCoordinate[2];
    };

    /** Appends the mesh's vertices scaled by 0.2 (positions and normals), all with the colour; vertices
        without a normal or texture coordinate take the mesh's absent values. */
    static void createVertexListFromMesh(const WavefrontObjFile::Mesh& mesh, juce::Array<Vertex>& list,
                                         juce::Colour colour);

    /** The buffers of one parsed shape. */
    struct VertexBuffer
    {
        VertexBuffer(juce::OpenGLContext& context, WavefrontObjFile::Shape& shape);
        ~VertexBuffer();

        void bind();

        GLuint vertexBuffer = 0, indexBuffer = 0;
        int numIndices = 0;
        juce::OpenGLContext& openGLContext;

        JUCE_DECLARE_NON_COPYABLE(VertexBuffer)
    };

    WavefrontObjFile shapeFile;
    juce::OwnedArray<VertexBuffer> vertexBuffers;

private:
    void createVertexBuffers(juce::OpenGLContext& context);
};

static_assert(sizeof(Shape::Vertex) == 48, "the attribute layout assumes 48-byte vertices");
