// The top view's icons and layers built for layouts the product's selectors never offer: images by
// label and height, LFE channels without icons, speakers stacked by ring, the headphone's place.
#include "shared/EmbeddedImage.h"
#include "ui/views/panareas/ChannelSourceGroupComponent.h"
#include "ui/views/panareas/SpeakerGroupComponent.h"

#include <gtest/gtest.h>

using namespace brisel;

TEST(TopViewIcons, ImagesFollowTheLabelAndTheHeight)
{
    struct Case
    {
        speaker::ID id;
        const char* source;
        const char* speaker;
    };
    // Source images follow the channel label. Speaker images follow the height: middle, upper, top
    // or lower. LFE channels and IDs outside the table (58, -1) get no image at all.
    const Case cases[] = {
        {speaker::left, "ChannelSource_L.png", "LeftPanAreaSpeaker_Middle.png"},
        {speaker::centreNoDirection, "ChannelSource_C.png", "LeftPanAreaSpeaker_Middle.png"},
        {speaker::topFrontLeft, "ChannelSource_TFL.png", "LeftPanAreaSpeaker_Upper.png"},
        {speaker::top, "ChannelSource_Top.png", "LeftPanAreaTopSpeaker.png"},
        {speaker::bottomFrontLeft, "ChannelSource_BFL.png", "LeftPanAreaSpeaker_Lower.png"},
        {speaker::lfe, nullptr, nullptr},
        {speaker::lfe2, nullptr, nullptr},
        {static_cast<speaker::ID>(58), nullptr, nullptr},
        {static_cast<speaker::ID>(-1), nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        const auto source = ChannelSourceComponent::getSourceImageFromMemory(c.id);
        const auto speakerImage = SpeakerComponent::getSpeakerImageFromMemory(c.id);
        if (c.source == nullptr)
        {
            EXPECT_FALSE(source.isValid()) << c.id;
            EXPECT_FALSE(speakerImage.isValid()) << c.id;
            continue;
        }
        // Asserts the asset itself loads, so an invalid image cannot compare equal to another
        // invalid one.
        ASSERT_TRUE(loadEmbeddedImage(c.source).isValid()) << c.source;
        EXPECT_TRUE(source == loadEmbeddedImage(c.source)) << c.id;
        EXPECT_TRUE(speakerImage == loadEmbeddedImage(c.speaker)) << c.id;
    }
}

TEST(TopViewIcons, LfeChannelsGetNoIcon)
{
    juce::MouseListener listener;
    ChannelSourceGroupComponent layer(SpeakerLayout::surround5_1, &listener);
    const auto& ids = layoutDefs().at(SpeakerLayout::surround5_1).speakers;
    ASSERT_EQ(layer.getNumSources(), int(ids.size()));
    for (int channel = 0; channel < layer.getNumSources(); ++channel)
    {
        // LFE channels are found by their definition's type, not by a fixed ID.
        const bool isLfe = speaker::definitions().at(ids[size_t(channel)]).type == speaker::Type::lfe;
        EXPECT_EQ(layer.getSource(channel).getImage().isValid(), !isLfe) << channel;
        // Not scaled down: the whole image, twice what the view shows at its default size.
        if (!isLfe)
        {
            EXPECT_EQ(layer.getSource(channel).getImage().getBounds(),
                      ChannelSourceComponent::getSourceImageFromMemory(ids[size_t(channel)]).getBounds());
        }
    }
    // The handle is child 0, lowest in z-order, so every icon draws over it.
    EXPECT_EQ(layer.getChildComponent(0), &layer.getHandle()) << "the icons lie above the handle";
}

TEST(TopViewIcons, UpperSpeakersLieInFrontOfMiddleOnesAndThoseInFrontOfLowerOnes)
{
    // Every layout with speakers is checked, except invalid and binaural ones.
    for (const auto& [layout, definition] : layoutDefs())
    {
        if (layout == SpeakerLayout::invalid || SpeakerLayout::isBinaural(layout) ||
            definition.speakers.empty())
            continue;
        SpeakerGroupComponent layer(layout);
        layer.buildSpeakerComponents();
        const auto positions = SpeakerLayout::getInitialSpeakerLayout(layout);
        ASSERT_EQ(layer.getNumSpeakers(), int(positions.size()));

        // Children run from back to front, so each speaker's height rank must never fall below the
        // previous one.
        int previousRank = 0;
        for (auto* child : layer.getChildren())
        {
            // Maps the child back to its speaker index k to look up its initial position.
            for (int k = 0; k < layer.getNumSpeakers(); ++k)
            {
                if (&layer.getSpeaker(k) != child)
                    continue;
                const auto rank = speakerHeightRank(positions[size_t(k)].z);
                EXPECT_GE(rank, previousRank) << "speaker " << k << " of layout " << layout;
                previousRank = rank;
            }
        }
    }
}

TEST(TopViewIcons, SpeakersSitAtTheirDirectionTurnedByTheirAzimuth)
{
    SpeakerGroupComponent layer(SpeakerLayout::stereo);
    layer.buildSpeakerComponents();
    layer.setBounds(0, 0, 600, 600);
    ASSERT_EQ(layer.getNumSpeakers(), 2);

    // L at -30 degrees on the unit circle: x = -0.5, y = 0.866.
    auto& left = layer.getSpeaker(0);
    const auto centre = left.getBounds().toFloat().getCentre().transformedBy(left.getTransform());
    // The 600 px layer spans 6 units, -3 to 3. For x = -0.5 the centre is 600 * 2.5 / 6 = 250.
    // Screen y runs the other way: 600 * (1 - 3.866 / 6) ≈ 213.4.
    EXPECT_NEAR(centre.x, 600.0f * (-0.5f + 3.0f) / 6.0f, 1.0f);
    EXPECT_NEAR(centre.y, 600.0f * (1.0f - (0.866f + 3.0f) / 6.0f), 1.0f);
    EXPECT_EQ(left.getWidth(), 60);
    const auto expected = juce::AffineTransform::rotation(juce::degreesToRadians(-30.0f));
    // The rotation's mat01 term must match a -30 degree rotation.
    EXPECT_NEAR(left.getTransform().mat01, expected.mat01, 1e-4f) << "turned anticlockwise on screen";
    EXPECT_FALSE(left.isHeadphoneIcon());
}

TEST(TopViewIcons, TheHeadphoneSitsJustAboveTheCentreForBothHeadphoneOutputs)
{
    for (const auto output : {SpeakerLayout::binaural, SpeakerLayout::binauralHrtf})
    {
        SpeakerGroupComponent layer(output);
        layer.buildSpeakerComponents();
        layer.setBounds(0, 0, 400, 400);
        ASSERT_EQ(layer.getNumSpeakers(), 1) << output;
        auto& headphone = layer.getSpeaker(0);
        EXPECT_TRUE(headphone.isHeadphoneIcon());
        EXPECT_TRUE(headphone.getImage() == loadEmbeddedImage("Headphone.png"));
        // The icon is 52 x 52, centred 14 px above the middle of the 400 x 400 layer.
        EXPECT_EQ(headphone.getBounds(), juce::Rectangle<int>(52, 52).withCentre({200, 186}));
    }
}
