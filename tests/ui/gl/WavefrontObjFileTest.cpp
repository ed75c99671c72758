// The OBJ parser: the sprite quad, triples and fans, vertex sharing, groups and materials, the nine
// compiled-in models, and malformed text, which must leave every index addressing a parsed vertex.
#include "ui/gl/WavefrontObjFile.h"

#include <gtest/gtest.h>

using Mesh = WavefrontObjFile::Mesh;
using Parts = WavefrontObjFile::AmbisonicModelParts;

namespace
{
// Copies the indices into a std::vector so EXPECT_EQ can compare them with a literal and print
// both on failure.
std::vector<juce::uint32> indicesOf(const Mesh& mesh)
{
    return {mesh.indices.begin(), mesh.indices.end()};
}

/** Every shape's indices address its vertices, and per-vertex lists never outgrow the vertices. */
void expectConsistent(const WavefrontObjFile& file)
{
    // Checks that indices come in whole triangles and that every index is below the vertex count.
    // Normal and texture lists may be empty, but never longer than the vertex list.
    for (const auto* shape : file.shapes)
    {
        const auto& mesh = shape->mesh;
        EXPECT_EQ(mesh.indices.size() % 3, 0);
        for (auto index : mesh.indices)
            EXPECT_LT(index, juce::uint32(mesh.vertices.size()));
        EXPECT_LE(mesh.normals.size(), mesh.vertices.size());
        EXPECT_LE(mesh.textureCoords.size(), mesh.vertices.size());
    }
}

// Parses text with no file behind it. The parse must report success and stay consistent, so even
// the malformed inputs below are expected to be ok.
WavefrontObjFile parsed(const char* text)
{
    WavefrontObjFile file;
    EXPECT_TRUE(file.parseObjFile(juce::StringArray::fromLines(text)).wasOk());
    expectConsistent(file);
    return file;
}

// Five vertices with no faces. Each face case appends one line to this, so corners 1 to 5 are all
// in range.
const char* const square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 1.5 0\n";
} // namespace

TEST(WavefrontObjFile, PlaneIsOneQuadNumberedInOrderOfFirstUse)
{
    WavefrontObjFile file;
    ASSERT_TRUE(file.loadPlane().wasOk());
    ASSERT_EQ(file.shapes.size(), 1);
    const auto& mesh = file.shapes[0]->mesh;

    // Output vertices are numbered in the order faces first use them. The quad's four corners
    // therefore become 0 to 3, split into triangles 0,1,2 and 0,2,3.
    EXPECT_EQ(indicesOf(mesh), (std::vector<juce::uint32>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(mesh.vertices.size(), 4);
    ASSERT_EQ(mesh.textureCoords.size(), 4);
    EXPECT_TRUE(mesh.normals.isEmpty());
    // File vertices 1, 3, 4, 2: top left, bottom left, bottom right, top right.
    const float expected[4][4] = {{-1, 1, 0, 0}, {-1, -1, 0, 1}, {1, -1, 1, 1}, {1, 1, 1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(mesh.vertices[i].x, expected[i][0]) << i;
        EXPECT_EQ(mesh.vertices[i].y, expected[i][1]) << i;
        EXPECT_EQ(mesh.vertices[i].z, 0.0f) << i;
        EXPECT_EQ(mesh.textureCoords[i].x, expected[i][2]) << i;
        EXPECT_EQ(mesh.textureCoords[i].y, expected[i][3]) << i;
    }

    // A second load starts over rather than appending another shape.
    file.loadPlane();
    EXPECT_EQ(file.shapes.size(), 1) << "loading replaces the previous shapes";
}

TEST(WavefrontObjFile, TriplesReadEachFormAndStopAtTheirEnd)
{
    struct Case
    {
        const char* text;
        int vertex, texture, normal;
        const char* rest;
    };
    // Each case gives the input, the expected zero-based indices (-1 when absent) and the text
    // left after the triple. One-based 7 reads as 6, "7//2" has no texture, and reading stops at
    // whitespace, leaving " x". Letters after digits are skipped, "-3" becomes -4 rather than a
    // relative index, 0 becomes -1, and an overlong digit run reads as 999999999.
    const Case cases[] = {
        {"7 x", 6, -1, -1, " x"},
        {"7/3 x", 6, 2, -1, " x"},
        {"7//2 x", 6, -1, 1, " x"},
        {"7/3/2 x", 6, 2, 1, " x"},
        {"  7/3/2", 6, 2, 1, ""},
        {"/5", -1, 4, -1, ""},
        {"a/b/c x", -1, -1, -1, " x"},
        {"7q/3r x", 6, 2, -1, " x"},
        {"-3", -4, -1, -1, ""},
        {"0", -1, -1, -1, ""},
        {"99999999999999999999999999/1", 999999999, 0, -1, ""},
    };
    for (const auto& c : cases)
    {
        auto text = juce::CharPointer_UTF8(c.text);
        const auto triple = WavefrontObjFile::Face::parseTriple(text);
        EXPECT_EQ(triple.vertexIndex, c.vertex) << c.text;
        EXPECT_EQ(triple.textureIndex, c.texture) << c.text;
        EXPECT_EQ(triple.normalIndex, c.normal) << c.text;
        EXPECT_STREQ(text.getAddress(), c.rest) << c.text;
    }
}

TEST(WavefrontObjFile, TokensMatchOnlyWholeWords)
{
    struct Case
    {
        const char* text;
        const char* token;
        bool matches;
        const char* rest;
    };
    // A token matches only when whitespace or the end follows it. A match moves the pointer past
    // the token and the whitespace after it, while a miss ("vn" for "v") leaves the pointer where
    // it was.
    const Case cases[] = {{"v 1 2", "v", true, "1 2"},
                          {"v\t 1", "v", true, "1"},
                          {"v", "v", true, ""},
                          {"vn 1", "v", false, "vn 1"},
                          {"usemtlx", "usemtl", false, "usemtlx"},
                          {"g", "g", true, ""},
                          {"", "f", false, ""}};
    for (const auto& c : cases)
    {
        auto text = juce::CharPointer_UTF8(c.text);
        EXPECT_EQ(WavefrontObjFile::matchToken(text, c.token), c.matches) << c.text;
        EXPECT_STREQ(text.getAddress(), c.rest) << c.text;
    }
}

TEST(WavefrontObjFile, FacesAreFannedAboutTheirFirstCorner)
{
    struct Case
    {
        const char* face;
        std::vector<juce::uint32> indices;
    };
    // An n-corner face becomes n - 2 triangles that share its first corner: five corners give
    // 0,1,2 / 0,2,3 / 0,3,4. Fewer than three corners add nothing.
    const Case cases[] = {{"f 1 2 3", {0, 1, 2}},
                          {"f 1 2 3 4", {0, 1, 2, 0, 2, 3}},
                          {"f 1 2 3 4 5", {0, 1, 2, 0, 2, 3, 0, 3, 4}},
                          {"f 1 2", {}},
                          {"f", {}}};
    for (const auto& c : cases)
    {
        const auto file = parsed((juce::String(square) + c.face).toRawUTF8());
        ASSERT_EQ(file.shapes.size(), 1) << c.face;
        EXPECT_EQ(indicesOf(file.shapes[0]->mesh), c.indices) << c.face;
    }
}

TEST(WavefrontObjFile, RepeatedTriplesShareAVertexAndDifferentOnesSplitIt)
{
    // Identical vertex/texture pairs map to one output vertex, so two triangles over four file
    // vertices produce only four vertices.
    const auto shared = parsed("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1\nf 1/1 3/1 4/1\n");
    EXPECT_EQ(shared.shapes[0]->mesh.vertices.size(), 4);
    EXPECT_EQ(indicesOf(shared.shapes[0]->mesh), (std::vector<juce::uint32>{0, 1, 2, 0, 2, 3}));

    // File vertex 1 appears with texture 1 and again with texture 2, so it becomes output vertices
    // 0 and 3. The repeated 2/2 and 3/3 are shared, giving indices 0,1,2,3,2,1.
    const auto split =
        parsed("v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nf 1/1 2/2 3/3\nf 1/2 3/3 2/2\n");
    const auto& mesh = split.shapes[0]->mesh;
    ASSERT_EQ(mesh.vertices.size(), 4);
    EXPECT_EQ(indicesOf(mesh), (std::vector<juce::uint32>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(mesh.vertices[3].x, 0.0f);
    EXPECT_EQ(mesh.textureCoords[3].x, 1.0f) << "file vertex 1 again, with texture 2";
}

TEST(WavefrontObjFile, NormalsWithoutTextureCoordinatesAndTheirOrder)
{
    // Normals are stored per output vertex, not in file order. Corner 1 uses vn 2 = (0, 1, 0), so
    // normals[0].y is 1.
    const auto file = parsed("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvn 0 1 0\nf 1//2 2//1 3//1\n");
    const auto& mesh = file.shapes[0]->mesh;
    ASSERT_EQ(mesh.normals.size(), 3);
    EXPECT_TRUE(mesh.textureCoords.isEmpty());
    EXPECT_EQ(mesh.normals[0].y, 1.0f);
    EXPECT_EQ(mesh.normals[1].z, 1.0f);
}

TEST(WavefrontObjFile, NormalsAndTextureCoordinatesStayWithTheirVertexWhenSomeCornersLackThem)
{
    // Corner 1 has no normal or texture index, and corner 2 names vn 7 and vt 9, which do not
    // exist. Both get the absent markers, only corner 3 carries real data, and both lists keep one
    // entry per vertex.
    const auto file = parsed("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 0.25 0.75\nf 1 2/9/7 3/1/1\n");
    const auto& mesh = file.shapes[0]->mesh;
    ASSERT_EQ(mesh.normals.size(), 3);
    ASSERT_EQ(mesh.textureCoords.size(), 3);
    for (int i : {0, 1})
    {
        EXPECT_EQ(mesh.normals[i].x, Mesh::absentNormal.x) << i;
        EXPECT_EQ(mesh.textureCoords[i].x, Mesh::absentTextureCoord.x) << i;
    }
    EXPECT_EQ(mesh.normals[2].z, 1.0f);
    EXPECT_EQ(mesh.textureCoords[2].y, 0.75f);
}

TEST(WavefrontObjFile, MalformedTextGivesDefinedShapesAndNeverStrayIndices)
{
    struct Case
    {
        const char* text;
        int shapes, vertices, indices;
    };
    // Each case lists the expected shapes, vertices and indices. A face with an invalid vertex
    // index is dropped whole and adds no vertices, while a valid face after it still parses. Bad
    // texture or normal parts ("1/-5/99", "2/x/") do not drop the face.
    const Case cases[] = {
        {"f 1 2 3", 1, 0, 0},                               // no vertices at all
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2", 1, 0, 0},    // 0 is not an OBJ index
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4", 1, 0, 0},    // one past the end
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -3", 1, 0, 0}, // relative numbers are not read
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 2147483648\nf 1 2 3", 1, 3, 3},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/-5/99 2/x/ 3//\n", 1, 3, 3},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3 9 4\n", 1, 0, 0}, // a bad corner drops the whole face
        {"v\nv a b c\nv 1e999 -1e999 1e-999\nf 1 2 3", 1, 3, 3},
        {"vx 1 2 3\n# f 1 2 3\n\n   \n\t\nusemtl none\nmtllib ../../etc/passwd\ns off\nf", 1, 0, 0},
        {"g\ng\no\n", 0, 0, 0},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\r\nf 1 3 2\r\n", 1, 3, 6},
    };
    // Only the first shape's counts are checked.
    for (const auto& c : cases)
    {
        const auto file = parsed(c.text);
        ASSERT_EQ(file.shapes.size(), c.shapes) << c.text;
        // Groups and objects that never receive a face create no shape.
        if (c.shapes == 0)
            continue;
        EXPECT_EQ(file.shapes[0]->mesh.vertices.size(), c.vertices) << c.text;
        EXPECT_EQ(file.shapes[0]->mesh.indices.size(), c.indices) << c.text;
    }
}

TEST(WavefrontObjFile, UnreadableNumbersReadAsZero)
{
    // "abc" reads as 0, and a bare "v" gives a vertex with all coordinates at 0.
    const auto file = parsed("v 1 abc 3\nv\nv 1 2 3\nf 1 2 3\n");
    const auto& vertices = file.shapes[0]->mesh.vertices;
    EXPECT_EQ(vertices[0].x, 1.0f);
    EXPECT_EQ(vertices[0].y, 0.0f);
    EXPECT_EQ(vertices[1].z, 0.0f);
}

TEST(WavefrontObjFile, GroupsBecomeNamedShapesOverSharedVertexLists)
{
    // The shape takes the first word after "g" as its name. A group with no faces ("empty") makes
    // no shape, and "o" also starts one. Each shape numbers its own vertices from 0, so file
    // vertex 4, (1, 1, 0), is the second shape's vertex 0.
    const auto file =
        parsed("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\ng first extra\nf 1 2 3\ng empty\no second\nf 4 3 2\n");
    ASSERT_EQ(file.shapes.size(), 2);
    EXPECT_EQ(file.shapes[0]->name, "first");
    EXPECT_EQ(file.shapes[1]->name, "second");
    EXPECT_EQ(file.shapes[1]->mesh.vertices[0].y, 1.0f) << "file vertex 4 is the second group's first";
}

TEST(WavefrontObjFile, CompiledInModelsHaveTheirVertexAndTriangleCounts)
{
    // Pairs of (vertex count, triangle count) for parts 0 to 8, in enum order.
    const std::pair<int, int> counts[] = {{62, 60},   {144, 576}, {148, 588}, {148, 588}, {124, 492},
                                          {148, 588}, {148, 292}, {96, 96},   {92, 180}};
    for (int part = 0; part < 9; ++part)
    {
        WavefrontObjFile file;
        ASSERT_TRUE(file.loadAmbisonicVisualizer(static_cast<Parts>(part)).wasOk());
        ASSERT_EQ(file.shapes.size(), 1) << part;
        expectConsistent(file);
        EXPECT_EQ(file.shapes[0]->mesh.vertices.size(), counts[part].first) << part;
        EXPECT_EQ(file.shapes[0]->mesh.indices.size(), 3 * counts[part].second) << part;
    }
}

TEST(WavefrontObjFile, PartsOutsideTheModelsHaveNoText)
{
    // Values outside 0 to 8 have no source text. Loading one clears the plane loaded just before
    // it and leaves no shapes.
    for (int part : {-1, 9, 1000})
    {
        EXPECT_TRUE(WavefrontObjFile::getAmbisonicModelPartSource(static_cast<Parts>(part)).isEmpty())
            << part;
        WavefrontObjFile file;
        file.loadPlane();
        file.loadAmbisonicVisualizer(static_cast<Parts>(part));
        EXPECT_TRUE(file.shapes.isEmpty()) << part;
    }
}

//==============================================================================
struct WavefrontObjFileMaterials : ::testing::Test
{
    // Only the folder is used. The model file is never written and serves only to resolve library
    // names next to it.
    juce::TemporaryFile folder;
    juce::File model;

    void SetUp() override
    {
        ASSERT_TRUE(folder.getFile().createDirectory());
        model = folder.getFile().getChildFile("model.obj");
    }
    void TearDown() override { folder.getFile().deleteRecursively(); }

    // Writes the library beside model.obj, where "mtllib looks.mtl" is looked up.
    void writeLibrary(const char* text) { folder.getFile().getChildFile("looks.mtl").replaceWithText(text); }
};

TEST_F(WavefrontObjFileMaterials, UsemtlPicksTheLatestMaterialOfThatName)
{
    // "red" is defined twice. The later one sets only Kd 0.5, so its shininess stays at the
    // default of 1 instead of taking Ns 32 from the first.
    writeLibrary("# looks\nnewmtl red\nKd 1 0 0\nKa 0.1 0.2 0.3\nNs 32\nNi 1.5\nmap_Kd  red.png \nillum 2\n"
                 "newmtl red\nKd 0.5 0 0\nnewmtl blue\nKd 0 0 1\n");
    WavefrontObjFile file(model);
    file.parseObjFile(juce::StringArray::fromLines("mtllib looks.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\ng a\nusemtl "
                                                   "red\nf 1 2 3\ng b\nusemtl missing\nf 1 2 3\n"));
    ASSERT_EQ(file.shapes.size(), 2);

    const auto& red = file.shapes[0]->material;
    EXPECT_EQ(red.name, "red");
    EXPECT_EQ(red.diffuse.x, 0.5f);
    EXPECT_EQ(red.shininess, 1.0f) << "the second \"red\" has its own defaults";
    // "usemtl missing" names no material, so group b keeps red.
    EXPECT_EQ(file.shapes[1]->material.name, "red") << "an unknown name keeps the current material";
}

TEST_F(WavefrontObjFileMaterials, LibraryFieldsAreRead)
{
    // "lonely" has no value and is not stored. The unknown key "illum" goes into the parameters
    // map.
    writeLibrary("newmtl red\nKd 1 0 0\nKa 0.1 0.2 0.3\nKs 1 1 1\nKt 0 1 0\nKe 0 0 1\nNs 32\nNi 1.5\n"
                 "map_Kd  red.png \nmap_Ns bumps.png\nillum 2\nlonely\n");
    WavefrontObjFile file(model);
    juce::Array<WavefrontObjFile::Material> materials;
    ASSERT_TRUE(file.parseMaterial(materials, "looks.mtl").wasOk());
    // Two entries: an unnamed material started before the first newmtl, and red.
    ASSERT_EQ(materials.size(), 2);
    EXPECT_EQ(materials[0].name, "") << "the material in progress before the first newmtl";
    const auto& red = materials[1];
    EXPECT_EQ(red.diffuse.x, 1.0f);
    EXPECT_EQ(red.ambient.z, 0.3f);
    EXPECT_EQ(red.transmissive.y, 1.0f);
    EXPECT_EQ(red.emissive.z, 1.0f);
    EXPECT_EQ(red.shininess, 32.0f);
    EXPECT_EQ(red.refractiveIndex, 1.5f);
    EXPECT_EQ(red.diffuseTextureName, "red.png");
    EXPECT_EQ(red.normalTextureName, "bumps.png");
    EXPECT_EQ(red.parameters["illum"], "2");
    EXPECT_FALSE(red.parameters.containsKey("lonely"));
}

TEST_F(WavefrontObjFileMaterials, MissingLibrariesFailWithoutTouchingTheList)
{
    // The list starts with one entry to show that a failed open neither clears it nor appends to
    // it.
    juce::Array<WavefrontObjFile::Material> materials{WavefrontObjFile::Material{}};
    WavefrontObjFile file(model);
    const auto result = file.parseMaterial(materials, "absent.mtl");
    EXPECT_EQ(result.getErrorMessage(),
              "Cannot open file: " + folder.getFile().getChildFile("absent.mtl").getFullPathName());
    EXPECT_EQ(materials.size(), 1);

    // Compiled-in text has no folder, so a library it names is never looked for.
    writeLibrary("newmtl red\n");
    // A default-constructed file has no model path, so even an absolute path to an existing
    // library fails.
    WavefrontObjFile compiledIn;
    EXPECT_TRUE(
        compiledIn.parseMaterial(materials, folder.getFile().getChildFile("looks.mtl").getFullPathName())
            .failed());
    EXPECT_EQ(materials.size(), 1);
}
