#pragma once
// Parser of the Wavefront OBJ subset the 3-D view draws ("v", "vn", "vt", "f", "g", "o", "usemtl",
// "mtllib" and the MTL material libraries) into indexed triangle meshes, one shape per group. Malformed
// numbers read as 0 and faces that name a vertex the file does not have are dropped, so every index of a
// parsed mesh addresses one of its vertices. Not thread-safe: one thread uses an object at a time.

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

class WavefrontObjFile
{
public:
    /** Parses compiled-in text only: material libraries it names are not opened. */
    WavefrontObjFile() = default;
    /** Material libraries named by the parsed text are read from this file's folder. */
    explicit WavefrontObjFile(juce::File sourceFile);

    //==============================================================================
    struct Vertex
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };

    struct TextureCoordinate
    {
        float x = 0.0f, y = 0.0f;
    };

    /** Vertex, texture and normal numbers of one corner of a face: 0-based, -1 when absent. */
    struct TripleIndex
    {
        int vertexIndex = -1, textureIndex = -1, normalIndex = -1;

        bool operator<(const TripleIndex& other) const noexcept;
    };

    /** An indexed triangle mesh. Normal and texture coordinate i belong to vertex i; vertices past the
        end of those lists have none and take the absent values below. */
    struct Mesh
    {
        juce::Array<Vertex> vertices, normals;
        juce::Array<TextureCoordinate> textureCoords;
        juce::Array<juce::uint32> indices;

        static constexpr Vertex absentNormal{0.5f, 0.5f, 0.5f};
        static constexpr TextureCoordinate absentTextureCoord{0.5f, 0.5f};
    };

    struct Material
    {
        juce::String name;
        Vertex ambient, diffuse, specular, transmissive, emissive; // red, green, blue, 0 to 1
        float shininess = 1.0f;
        float refractiveIndex = 0.0f;
        juce::String ambientTextureName, diffuseTextureName, specularTextureName, normalTextureName;
        juce::StringPairArray parameters;
    };

    struct Shape
    {
        juce::String name;
        Mesh mesh;
        Material material;
    };

    /** Which output vertex each distinct triple became. */
    struct IndexMap
    {
        /** The output index of the triple, appending a vertex (with the triple's normal and texture
            coordinate where the source has them) to newMesh the first time the triple is seen. A vertex
            number outside the source gives a vertex at the origin. */
        juce::uint32 getIndexFor(TripleIndex triple, Mesh& newMesh, const Mesh& source);

        std::map<TripleIndex, juce::uint32> map;
    };

    struct Face
    {
        /** Reads the triples of an "f" line's text after the keyword. */
        explicit Face(juce::CharPointer_UTF8 text);

        /** Reads "v", "v/t", "v//n" or "v/t/n" at text, moving past it. Unreadable numbers give -1. */
        static TripleIndex parseTriple(juce::CharPointer_UTF8& text);

        /** Appends the face as a triangle fan about its first corner. Faces with fewer than three corners
            or with a vertex number outside the source add nothing. */
        void addIndices(Mesh& newMesh, const Mesh& source, IndexMap& indexMap) const;

        juce::Array<TripleIndex> triples;
    };

    /** The compiled-in models, by part number. */
    enum class AmbisonicModelParts
    {
        smallRing = 0,
        largeRing,
        leftWall,
        rightWall,
        arc0,
        arc1,
        arc2,
        centerCircle,
        polySphere
    };

    //==============================================================================
    /** Appends one shape per group of the text that has faces. Always succeeds. */
    juce::Result parseObjFile(const juce::StringArray& lines);

    /** Replaces the shapes by the sprite quad: side 2 in the z = 0 plane, texture (0, 0) at the top left. */
    juce::Result loadPlane();

    /** Replaces the shapes by one compiled-in model. */
    juce::Result loadAmbisonicVisualizer(AmbisonicModelParts part);

    /** The lines of a compiled-in model's text; empty for a value that names no model. */
    static juce::StringArray getAmbisonicModelPartSource(AmbisonicModelParts part);

    /** Replaces materials by those of the named library next to the source file; fails when there is no
        such file (always, for compiled-in text). */
    juce::Result parseMaterial(juce::Array<Material>& materials, const juce::String& fileName);

    /** The shape made of the faces, or none when there are no faces. */
    static std::unique_ptr<Shape> parseFaceGroup(const Mesh& source, const juce::Array<Face>& faces,
                                                 const Material& material, const juce::String& name);

    /** True when text starts with the token followed by white space or the end; text then moves past
        the token and the white space after it. Otherwise text is unchanged. */
    static bool matchToken(juce::CharPointer_UTF8& text, const char* token);

    /** Skips white space and reads a decimal number; 0 when there is none. */
    static float parseFloat(juce::CharPointer_UTF8& text);

    juce::OwnedArray<Shape> shapes;

private:
    juce::File sourceFile;

    JUCE_LEAK_DETECTOR(WavefrontObjFile)
};
