// Which atlas tile each sprite of the 3-D view samples: the layout's speakers in channel order, LFE
// channels on the empty tile, unknown layouts refused; and the atlases as textures take them.
#include "ui/gl/AtlasTiles.h"
#include "shared/EmbeddedImage.h"
#include "ui/gl/PowerOfTwoImage.h"

#include <gtest/gtest.h>

using namespace brisel;

TEST(AtlasTiles, LayoutsListTheirSpeakersTilesInChannelOrder)
{
    // Each entry is the UV offset of an atlas tile. Stereo sources put L on the tile at (0.125, 0)
    // and R on the one at (0, 0). Speaker sprites take the tiles on the row at 0.125, numbered 0
    // and 1.
    const std::vector<juce::Point<float>> stereoSources{{0.125f, 0.0f}, {0.0f, 0.0f}}; // L, R
    EXPECT_EQ(atlas::getSourcesTextureUVOffsetArray(SpeakerLayout::stereo), stereoSources);
    const std::vector<juce::Point<float>> stereoSpeakers{{0.0f, 0.125f}, {0.125f, 0.125f}}; // 0, 1
    EXPECT_EQ(atlas::getSpeakersTextureUVOffsetArray(SpeakerLayout::stereo), stereoSpeakers);

    // The result has one entry per speaker of the layout, so index i is channel i. Only the LFE
    // entries are checked here, and each must point at the empty tile.
    const auto surround = atlas::getSourcesTextureUVOffsetArray(SpeakerLayout::surround5_1);
    const auto& speakers = layoutDefs().at(SpeakerLayout::surround5_1).speakers;
    ASSERT_EQ(surround.size(), speakers.size());
    for (size_t i = 0; i < speakers.size(); ++i)
    {
        if (speakers[i] == speaker::lfe)
        {
            EXPECT_EQ(surround[i], atlas::uvOffsetOf(atlas::emptySourceTile)) << "no picture for the LFE";
        }
    }

    // An ambisonic layout yields no sprites. IDs missing from the layout table throw
    // std::out_of_range: 99 for sources, and 0 for speakers.
    EXPECT_TRUE(atlas::getSourcesTextureUVOffsetArray(SpeakerLayout::ambisonic1st).empty());
    EXPECT_THROW(atlas::getSourcesTextureUVOffsetArray(static_cast<SpeakerLayout::ID>(99)),
                 std::out_of_range);
    EXPECT_THROW(atlas::getSpeakersTextureUVOffsetArray(static_cast<SpeakerLayout::ID>(0)),
                 std::out_of_range);
}

TEST(PowerOfTwoImage, OnlyOtherSizesAreRescaledAndNoSideExceeds1024)
{
    const auto atlasImage = loadEmbeddedImage("PackedChannelSources.png");
    ASSERT_TRUE(atlasImage.isValid());
    // Sides that are already powers of two leave the image untouched, and it compares equal to the
    // input.
    EXPECT_TRUE(resizeImageToPowerOfTwo(atlasImage) == atlasImage) << "the same image, not a copy";

    // Each side rounds up to the next power of two, capped at 1024. For example 300 x 200 becomes
    // 512 x 256, 2000 becomes 1024 while 3 becomes 4, and 513 becomes 1024.
    const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> cases[] = {
        {{300, 200}, {512, 256}}, {{2000, 3}, {1024, 4}}, {{1, 1}, {1, 1}}, {{513, 1024}, {1024, 1024}}};
    for (const auto& [size, expected] : cases)
    {
        const juce::Image image(juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
        EXPECT_EQ(resizeImageToPowerOfTwo(image).getBounds(), expected) << size.toString();
    }
    // An invalid (null) image stays invalid instead of being given a size.
    EXPECT_FALSE(resizeImageToPowerOfTwo({}).isValid());
}
