// The committed model texts (resources/models): each is what the generator writes now, is embedded
// under its name, and fills the box the 3-D view places it in.
#include "ModelCatalogue.h"
#include "shared/EmbeddedResources.h"
#include "ui/gl/WavefrontObjFile.h"

#include <gtest/gtest.h>

namespace
{
// Source-tree path of one committed model text, which is separate from the copy the build embeds.
juce::File committedModel(const char* name)
{
    return juce::File(VANTOR_SOURCE_DIR).getChildFile("resources/models").getChildFile(name);
}
} // namespace

// For every catalogue entry, the text the generator produces now must equal the committed file,
// and the embedded copy must equal that committed file.
TEST(ModelTexts, CommittedTextsAreWhatTheGeneratorWritesNow)
{
    for (const auto& model : models::modelCatalogue())
    {
        const auto committed = committedModel(model.fileName).loadFileAsString();
        // Compared with == inside EXPECT_TRUE, so a mismatch reports only the file name instead of
        // printing both whole texts.
        EXPECT_TRUE(committed == models::objText(model))
            << model.fileName << " is out of date: run vantor-models resources/models";

        const auto embedded = brisel::getEmbeddedResource(model.fileName);
        // This is an ASSERT because the data pointer is read on the next line.
        ASSERT_FALSE(embedded.isEmpty()) << model.fileName << " is not embedded";
        EXPECT_EQ(juce::String::fromUTF8(static_cast<const char*>(embedded.data), int(embedded.size)),
                  committed)
            << model.fileName << ": the build embeds an older text";
    }
}

TEST(ModelTexts, ParsedModelsFillTheirBoxes)
{
    const auto catalogue = models::modelCatalogue();
    // The index is cast to WavefrontObjFile::AmbisonicModelParts, so the catalogue must list
    // models in the same order as that enumeration.
    for (size_t part = 0; part < catalogue.size(); ++part)
    {
        WavefrontObjFile file;
        file.loadAmbisonicVisualizer(static_cast<WavefrontObjFile::AmbisonicModelParts>(part));
        // This is an ASSERT so shapes[0] below is never read from an empty list.
        ASSERT_EQ(file.shapes.size(), 1) << part;

        const auto& extent = catalogue[part].extent;
        juce::Range<float> x, y, z;
        const auto& vertices = file.shapes[0]->mesh.vertices;
        for (int i = 0; i < vertices.size(); ++i)
        {
            const auto& v = vertices.getReference(i);
            // The first vertex seeds each range. A default range would start at 0..0 and wrongly
            // include zero in a box that lies away from the origin. With no vertices, all three
            // ranges stay 0..0.
            x = i == 0 ? juce::Range<float>(v.x, v.x) : x.getUnionWith(v.x);
            y = i == 0 ? juce::Range<float>(v.y, v.y) : y.getUnionWith(v.y);
            z = i == 0 ? juce::Range<float>(v.z, v.z) : z.getUnionWith(v.z);
        }
        // Allows for float rounding between the generator's numbers and the text the parser reads
        // back.
        constexpr float tolerance = 1e-5f;
        EXPECT_NEAR(x.getStart(), extent.low.x, tolerance) << part;
        EXPECT_NEAR(x.getEnd(), extent.high.x, tolerance) << part;
        EXPECT_NEAR(y.getStart(), extent.low.y, tolerance) << part;
        EXPECT_NEAR(y.getEnd(), extent.high.y, tolerance) << part;
        EXPECT_NEAR(z.getStart(), extent.low.z, tolerance) << part;
        EXPECT_NEAR(z.getEnd(), extent.high.z, tolerance) << part;
    }
}
