/*
 * Parses Wavefront OBJ text into shapes of indexed triangles, either the sprite plane held here or
 * an ambisonic model part from an embedded resource. parseObjFile gathers vertices, normals and
 * texture coordinates for the whole text and collects faces; each g or o line, and the end of the
 * text, turns the faces so far into a Shape. Faces are fanned into triangles, and IndexMap gives
 * each distinct vertex/texture/normal triple one vertex in that shape's own mesh.
 */
#include "ui/gl/WavefrontObjFile.h"

#include "shared/EmbeddedResources.h"
#include "ui/gl/ModelSources.h"

#include <cstring>
#include <tuple>

namespace
{
// The sprite quad: one face whose texture runs from (0, 0) at the top left to (1, 1) at the bottom right.
const char* const planeText = "g\nv -1 1 0\nv 1 1 0\nv -1 -1 0\nv 1 -1 0\nvt 0 0 0\nvt 1 0 0\nvt 0 1 0\n"
                              "vt 1 1 0\ng\nf 1/1 3/3 4/4 2/2\n";

// A number ends at the end of the text, at a slash or at whitespace, which are the separators of a
// face corner such as 3/1/2.
bool endsNumber(juce::juce_wchar c) noexcept
{
    return c == 0 || c == '/' || juce::CharacterFunctions::isWhitespace(c);
}

// Reads a 1-based index and returns it 0-based; text that is not a number gives -1. Digits past the
// largest meaningful index saturate instead of overflowing.
int readIndex(juce::CharPointer_UTF8& text)
{
    // Capping at 10^9 keeps value * 10 and the later cast to int in range, however many digits
    // follow.
    constexpr juce::int64 limit = 1000000000;
    const bool negative = *text == '-';
    if (negative || *text == '+')
        ++text;

    juce::int64 value = 0;
    while (juce::CharacterFunctions::isDigit(*text))
        value = std::min(limit, value * 10 + (text.getAndAdvance() - '0'));

    // Anything after the digits up to the next separator is skipped, so 12.5 reads like 12 and a
    // word reads like 0.
    while (!endsNumber(*text))
        ++text;

    // Worked cases: 1 gives 0, 0 or no digits give -1, and -2 gives -3; the callers' range checks
    // treat negatives as absent.
    return static_cast<int>(negative ? -value : value) - 1;
}

WavefrontObjFile::Vertex parseVertex(juce::CharPointer_UTF8& text)
{
    WavefrontObjFile::Vertex v;
    v.x = WavefrontObjFile::parseFloat(text);
    v.y = WavefrontObjFile::parseFloat(text);
    v.z = WavefrontObjFile::parseFloat(text);
    return v;
}

juce::String restOfLine(juce::CharPointer_UTF8 text)
{
    return juce::String(text).trim();
}

juce::String firstToken(const juce::String& text)
{
    return juce::StringArray::fromTokens(text, " \t", "")[0];
}

template <typename Element>
void padTo(juce::Array<Element>& list, int size, Element filler)
{
    while (list.size() < size)
        list.add(filler);
}
} // namespace

WavefrontObjFile::WavefrontObjFile(juce::File file) : sourceFile(std::move(file)) {}

//==============================================================================
bool WavefrontObjFile::TripleIndex::operator<(const TripleIndex& other) const noexcept
{
    // Lexical order over all three indices orders triples for IndexMap's map, so triples that
    // differ only in their normal are distinct vertices.
    return std::tie(vertexIndex, textureIndex, normalIndex) <
           std::tie(other.vertexIndex, other.textureIndex, other.normalIndex);
}

// Adds a vertex the first time a triple is seen: in a quad fanned as (0,1,2) and (0,2,3), corners
// 0 and 2 are added once and then reused.
juce::uint32 WavefrontObjFile::IndexMap::getIndexFor(TripleIndex triple, Mesh& newMesh, const Mesh& source)
{
    if (const auto found = map.find(triple); found != map.end())
        return found->second;

    const auto index = newMesh.vertices.size();
    newMesh.vertices.add(juce::isPositiveAndBelow(triple.vertexIndex, source.vertices.size())
                             ? source.vertices.getReference(triple.vertexIndex)
                             : Vertex{});

    // Earlier vertices without a normal or texture coordinate get the absent value, so that entry i
    // stays with vertex i.
    if (juce::isPositiveAndBelow(triple.normalIndex, source.normals.size()))
    {
        // For example, if new vertices 0 and 1 had no normal, this pads two absent normals before
        // adding vertex 2's normal; vertices after the last normal get no entry at all.
        padTo(newMesh.normals, index, Mesh::absentNormal);
        newMesh.normals.add(source.normals.getReference(triple.normalIndex));
    }
    if (juce::isPositiveAndBelow(triple.textureIndex, source.textureCoords.size()))
    {
        padTo(newMesh.textureCoords, index, Mesh::absentTextureCoord);
        newMesh.textureCoords.add(source.textureCoords.getReference(triple.textureIndex));
    }

    const auto newIndex = static_cast<juce::uint32>(index);
    map.emplace(triple, newIndex);
    return newIndex;
}

//==============================================================================
WavefrontObjFile::Face::Face(juce::CharPointer_UTF8 text)
{
    for (;;)
    {
        text.incrementToEndOfWhitespace();
        if (text.isEmpty())
            break;
        triples.add(parseTriple(text));
    }
}

WavefrontObjFile::TripleIndex WavefrontObjFile::Face::parseTriple(juce::CharPointer_UTF8& text)
{
    TripleIndex triple;
    text.incrementToEndOfWhitespace();
    triple.vertexIndex = readIndex(text);

    // Accepted forms are v, v/t, v//n and v/t/n; the parts not written keep TripleIndex's
    // defaults.
    if (*text != '/')
        return triple;
    ++text;
    if (*text != '/')
        triple.textureIndex = readIndex(text);

    if (*text != '/')
        return triple;
    ++text;
    triple.normalIndex = readIndex(text);
    return triple;
}

void WavefrontObjFile::Face::addIndices(Mesh& newMesh, const Mesh& source, IndexMap& indexMap) const
{
    // A face with fewer than three corners, or with any corner whose vertex is out of range, adds
    // nothing at all rather than a partial fan.
    if (triples.size() < 3)
        return;
    for (const auto& triple : triples)
        if (!juce::isPositiveAndBelow(triple.vertexIndex, source.vertices.size()))
            return;

    // Fans the polygon from its first corner: the sprite face 1 3 4 2 becomes triangles over
    // vertices (0,2,3) and (0,3,1).
    for (int i = 2; i < triples.size(); ++i)
        for (const auto& corner :
             {triples.getReference(0), triples.getReference(i - 1), triples.getReference(i)})
            newMesh.indices.add(indexMap.getIndexFor(corner, newMesh, source));
}

//==============================================================================
juce::Result WavefrontObjFile::parseObjFile(const juce::StringArray& lines)
{
    // The vertex, normal and texture lists span the whole text because OBJ indices are global;
    // only the faces are collected per group.
    Mesh source;
    juce::Array<Face> faces;
    juce::Array<Material> materials;
    Material material;
    juce::String groupName;

    const auto finishGroup = [&]
    {
        if (auto shape = parseFaceGroup(source, faces, material, groupName))
            shapes.add(shape.release());
        faces.clear();
    };

    for (const auto& line : lines)
    {
        auto text = line.getCharPointer();
        text.incrementToEndOfWhitespace();

        // matchToken needs whitespace or the line end after the token, so v does not match vn or
        // vt lines and the order of these branches does not matter.
        if (matchToken(text, "v"))
        {
            source.vertices.add(parseVertex(text));
        }
        else if (matchToken(text, "vn"))
        {
            source.normals.add(parseVertex(text));
        }
        else if (matchToken(text, "vt"))
        {
            TextureCoordinate coordinate;
            coordinate.x = parseFloat(text);
            coordinate.y = parseFloat(text);
            source.textureCoords.add(coordinate);
        }
        else if (matchToken(text, "f"))
        {
            // Faces are resolved only when their group ends, so a face may use vertices listed
            // later in the same group.
            faces.add(Face(text));
        }
        else if (matchToken(text, "usemtl"))
        {
            const auto name = restOfLine(text);
            // Searching from the end lets the last material of that name win; an unknown name
            // keeps the material already in use.
            for (int i = materials.size(); --i >= 0;)
            {
                if (materials.getReference(i).name == name)
                {
                    material = materials.getReference(i);
                    break;
                }
            }
        }
        else if (matchToken(text, "mtllib"))
        {
            // The result is ignored: without a readable library the material list stays as it was
            // and usemtl changes nothing.
            parseMaterial(materials, restOfLine(text));
        }
        else if (matchToken(text, "g") || matchToken(text, "o"))
        {
            finishGroup();
            groupName = firstToken(restOfLine(text));
        }
    }

    finishGroup();
    return juce::Result::ok();
}

juce::Result WavefrontObjFile::loadPlane()
{
    shapes.clear();
    return parseObjFile(juce::StringArray::fromLines(planeText));
}

juce::Result WavefrontObjFile::loadAmbisonicVisualizer(AmbisonicModelParts part)
{
    shapes.clear();
    // An unknown part or a missing resource gives no lines, so the load succeeds with no shapes.
    return parseObjFile(getAmbisonicModelPartSource(part));
}

juce::StringArray WavefrontObjFile::getAmbisonicModelPartSource(AmbisonicModelParts part)
{
    const auto index = static_cast<int>(part);
    if (!juce::isPositiveAndBelow(index, static_cast<int>(ModelSources::byPart.size())))
        return {};

    const auto resource = brisel::getEmbeddedResource(ModelSources::byPart[static_cast<size_t>(index)]);
    if (resource.isEmpty())
        return {};
    return juce::StringArray::fromLines(
        juce::String::fromUTF8(static_cast<const char*>(resource.data), static_cast<int>(resource.size)));
}

juce::Result WavefrontObjFile::parseMaterial(juce::Array<Material>& materials, const juce::String& fileName)
{
    // Compiled-in text has no folder: a library name in it must not be resolved against the working
    // directory.
    if (sourceFile == juce::File())
        return juce::Result::fail("Cannot open file: " + fileName);

    const auto file = sourceFile.getSiblingFile(fileName);
    if (!file.existsAsFile())
        return juce::Result::fail("Cannot open file: " + file.getFullPathName());

    juce::StringArray lines;
    file.readLines(lines);
    // Each mtllib line replaces the materials from an earlier one; a failed lookup above leaves
    // them untouched.
    materials.clear();

    Material material;
    for (const auto& line : lines)
    {
        auto text = line.getCharPointer();
        text.incrementToEndOfWhitespace();

        // A newmtl line files the material being built, so the first one files an unnamed default
        // and the list starts with it.
        if (matchToken(text, "newmtl"))
        {
            materials.add(material);
            material = Material();
            material.name = restOfLine(text);
        }
        else if (matchToken(text, "Ka"))
            material.ambient = parseVertex(text);
        else if (matchToken(text, "Kd"))
            material.diffuse = parseVertex(text);
        else if (matchToken(text, "Ks"))
            material.specular = parseVertex(text);
        else if (matchToken(text, "Kt"))
            material.transmissive = parseVertex(text);
        else if (matchToken(text, "Ke"))
            material.emissive = parseVertex(text);
        else if (matchToken(text, "Ni"))
            material.refractiveIndex = parseFloat(text);
        else if (matchToken(text, "Ns"))
            material.shininess = parseFloat(text);
        else if (matchToken(text, "map_Ka"))
            material.ambientTextureName = restOfLine(text);
        else if (matchToken(text, "map_Kd"))
            material.diffuseTextureName = restOfLine(text);
        else if (matchToken(text, "map_Ks"))
            material.specularTextureName = restOfLine(text);
        else if (matchToken(text, "map_Ns"))
            material.normalTextureName = restOfLine(text);
        else
        {
            // Other keys are kept as text, mapping the first word to the second; any later words
            // are dropped.
            const auto tokens = juce::StringArray::fromTokens(juce::String(text), " \t", "");
            if (tokens.size() >= 2)
                material.parameters.set(tokens[0].trim(), tokens[1].trim());
        }
    }

    materials.add(material);
    return juce::Result::ok();
}

std::unique_ptr<WavefrontObjFile::Shape> WavefrontObjFile::parseFaceGroup(const Mesh& source,
                                                                          const juce::Array<Face>& faces,
                                                                          const Material& material,
                                                                          const juce::String& name)
{
    // A group line with no faces before it, such as the leading g in the sprite text, yields no
    // shape.
    if (faces.isEmpty())
        return {};

    auto shape = std::make_unique<Shape>();
    shape->name = name;
    shape->material = material;

    // A fresh map for each group numbers each shape's vertices from 0.
    IndexMap indexMap;
    for (const auto& face : faces)
        face.addIndices(shape->mesh, source, indexMap);
    return shape;
}

// On a match, text moves past the token and the whitespace after it; on no match, text is left
// unchanged.
bool WavefrontObjFile::matchToken(juce::CharPointer_UTF8& text, const char* token)
{
    const auto length = static_cast<int>(std::strlen(token));
    if (text.compareUpTo(juce::CharPointer_ASCII(token), length) != 0)
        return false;

    auto after = text + length;
    if (!after.isEmpty() && !after.isWhitespace())
        return false;

    after.incrementToEndOfWhitespace();
    text = after;
    return true;
}

float WavefrontObjFile::parseFloat(juce::CharPointer_UTF8& text)
{
    text.incrementToEndOfWhitespace();
    return static_cast<float>(juce::CharacterFunctions::readDoubleValue(text));
}
