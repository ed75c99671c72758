// The committed editor artwork (resources/images): every image is what the generator draws now, has
// the size the editor's widgets expect, and the skins' knob bodies, meter tracks and switches sit under
// the views the real editor lays out.
#include "ArtworkCatalogue.h"
#include "Palette.h"
#include "SkinPainter.h"
#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "shared/ConfigStateProperties.h"
#include "shared/EmbeddedResources.h"

#include <gtest/gtest.h>

namespace
{
// Points at the file in the source tree, not at the embedded copy.
juce::File committedImage(const juce::String& name)
{
    return juce::File(VANTOR_SOURCE_DIR).getChildFile("resources/images").getChildFile(name);
}

// Gives an invalid image when the file is missing or unreadable; callers check isValid.
juce::Image loadCommitted(const juce::String& name)
{
    return juce::ImageFileFormat::loadFrom(committedImage(name));
}

/** The image as the generator writes it: PNG keeps unpremultiplied colours, so compare after the same
    round trip the committed file went through. */
juce::Image asWritten(const juce::Image& image)
{
    // Encodes to PNG in memory and decodes it again, so the drawn image goes through the same
    // quantisation as the committed file.
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream(image, png);
    return juce::ImageFileFormat::loadFrom(png.getData(), png.getDataSize());
}

/** The first pixel where two images differ, or -1 when they match. */
int firstDifference(const juce::Image& a, const juce::Image& b)
{
    // Compares full ARGB values over a's size and returns a row-major index: pixel (3, 2) in a
    // 10-wide image gives 23.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y).getARGB() != b.getPixelAt(x, y).getARGB())
                return y * a.getWidth() + x;
    return -1;
}
} // namespace

TEST(Artwork, CommittedImagesAreWhatTheGeneratorDrawsNow)
{
    // For each catalogue entry the committed file must exist, match the drawn image pixel for
    // pixel, and be embedded with the file's byte size.
    for (const auto& entry : artwork::artworkCatalogue())
    {
        const auto committed = loadCommitted(entry.fileName);
        ASSERT_TRUE(committed.isValid()) << entry.fileName << ": run vantor-artwork resources/images";
        const auto drawn = asWritten(entry.draw());
        // Bounds are asserted first so firstDifference never reads outside either image.
        ASSERT_EQ(committed.getBounds(), drawn.getBounds()) << entry.fileName;
        EXPECT_EQ(firstDifference(committed, drawn), -1) << entry.fileName << " is out of date";

        const auto embedded = brisel::getEmbeddedResource(entry.fileName.toRawUTF8());
        EXPECT_FALSE(embedded.isEmpty()) << entry.fileName << " is not embedded";
        // A size mismatch shows the embedded copy is out of step with the file on disk.
        EXPECT_EQ(embedded.size, size_t(committedImage(entry.fileName).getSize())) << entry.fileName;
    }
}

TEST(Artwork, ImagesHaveTheSizesTheWidgetsExpect)
{
    // Twice the sizes the widgets show them at by default (the skins nearly three times), so that the
    // editor stays sharp at twice its size.
    const std::pair<const char*, juce::Rectangle<int>> sizes[] = {{"SkinLight.png", {2944, 1880}},
                                                                  {"SkinDark.png", {2944, 1880}},
                                                                  {"SkinLightAdvanced.png", {4020, 2438}},
                                                                  {"SkinDarkAdvanced.png", {4020, 2438}},
                                                                  {"AboutBG.png", {980, 978}},
                                                                  {"Modal.png", {1232, 860}},
                                                                  {"Help Icon.png", {40, 40}},
                                                                  {"ProductLogoPocket.png", {442, 54}},
                                                                  {"TranscodeDisabled.png", {892, 126}},
                                                                  {"SliderHandle.png", {66, 98}},
                                                                  {"LinkOn.png", {125, 125}},
                                                                  {"LinkOff.png", {125, 125}},
                                                                  {"AttenHandlePink.png", {32, 32}},
                                                                  {"AttenHandleBlue.png", {32, 32}},
                                                                  {"PackedChannelSources.png", {1024, 1024}},
                                                                  {"packedSpeakers.png", {1024, 1024}}};
    // Each mismatch is reported with the file name.
    for (const auto& [name, size] : sizes)
        EXPECT_EQ(loadCommitted(name).getBounds(), size) << name;
    // Transcode1.png to Transcode7.png, one per order, all 928 by 128.
    for (int order = 1; order <= 7; ++order)
        EXPECT_EQ(loadCommitted("Transcode" + juce::String(order) + ".png").getBounds(),
                  juce::Rectangle<int>(928, 128))
            << order;

    // Images whose size is free must exist; the square icons are square.
    juce::StringArray free{"KnobIndicatorGray.png",
                           "KnobIndicatorPink.png",
                           "KnobIndicatorGreen.png",
                           "KnobIndicatorYellow.png",
                           "KnobIndicatorPurple.png",
                           "handle_pan.png",
                           "Headphone.png",
                           "LeftPanAreaTopSpeaker.png",
                           "LeftPanAreaSpeaker_Upper.png",
                           "LeftPanAreaSpeaker_Middle.png",
                           "LeftPanAreaSpeaker_Lower.png",
                           "LeftPanAreaAmbisonicImage.png",
                           "RightPanArea_dark.png",
                           "RightPanArea_light.png",
                           "ProductLogo.png"};
    // One image per channel label, e.g. "ChannelSource_TFL.png".
    for (const auto* label :
         {"L",   "R",   "C",   "B",   "Ls",  "Rs",  "SL",  "SR",  "LC",  "RC",  "Lw", "Rw",  "BFL", "BFR",
          "BRL", "BRR", "BFC", "TFL", "TFR", "TFC", "TRL", "TRR", "TBL", "TBR", "TB", "TSL", "TSR", "Top"})
        free.add("ChannelSource_" + juce::String(label) + ".png");
    for (const auto& name : free)
    {
        const auto image = loadCommitted(name);
        ASSERT_TRUE(image.isValid()) << name;
        // ProductLogo.png is the one name in this list exempt from the square check.
        if (!name.startsWith("ProductLogo"))
        {
            EXPECT_EQ(image.getWidth(), image.getHeight()) << name;
        }
    }
}

namespace
{
/** Centroid of the pixels of exactly this colour around a view's place in the skin, in window pixels. */
std::optional<juce::Point<float>> centreOfColourNear(const juce::Image& skin, juce::Rectangle<float> view,
                                                     juce::Point<float> scale, juce::Colour colour)
{
    // The view grown by half its size on each side, scaled to skin pixels and clipped: a 40 by 40
    // view at (100, 100) with scale 2 searches (160, 160) to (320, 320).
    const auto search = view.expanded(view.getWidth() * 0.5f, view.getHeight() * 0.5f)
                            .transformedBy(juce::AffineTransform::scale(scale.x, scale.y))
                            .getSmallestIntegerContainer()
                            .getIntersection(skin.getBounds());
    // The centroid: a few stray anti-aliased pixels of the same colour barely move it.
    double sumX = 0.0, sumY = 0.0;
    long count = 0;
    for (int y = search.getY(); y < search.getBottom(); ++y)
        for (int x = search.getX(); x < search.getRight(); ++x)
            if (skin.getPixelAt(x, y).getARGB() == colour.getARGB())
            {
                // Pixel centres: a single match at (10, 10) gives the centroid (10.5, 10.5).
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
    // No pixel of exactly this colour means nothing drawn under the view.
    if (count == 0)
        return std::nullopt;
    // Divides by the scale to return window coordinates comparable with the view bounds.
    return juce::Point<float>(float(sumX / double(count)) / scale.x, float(sumY / double(count)) / scale.y);
}

// Depth-first walk recording each descendant's name and bounds in root's coordinates; root itself
// is not recorded.
void collectViews(juce::Component& root, juce::Component& c,
                  std::vector<std::pair<juce::String, juce::Rectangle<float>>>& out)
{
    for (auto* child : c.getChildren())
    {
        out.push_back({child->getName(), root.getLocalArea(child, child->getLocalBounds()).toFloat()});
        collectViews(root, *child, out);
    }
}
} // namespace

TEST(Artwork, SkinFeaturesSitUnderTheEditorsViews)
{
    for (const bool advanced : {false, true})
        for (const bool dark : {false, true})
        {
            // A fresh processor per combination; isAdvanced is set before the editor exists, and
            // the window assertion below checks the layout it produced.
            brisel::VantorAudioProcessor processor;
            processor.getConfigState().setProperty(brisel::ConfigStateProperties::isAdvanced, advanced,
                                                   nullptr);
            // Declared after the processor, so the editor is destroyed first.
            std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
            const auto window = editor->getLocalBounds();
            ASSERT_EQ(window, advanced ? artwork::advancedWindow : artwork::simpleWindow);

            // E.g. dark and advanced give "SkinDarkAdvanced.png".
            const juce::String skinName =
                juce::String(dark ? "SkinDark" : "SkinLight") + (advanced ? "Advanced.png" : ".png");
            const auto skin = loadCommitted(skinName);
            ASSERT_TRUE(skin.isValid()) << skinName;
            // Separate scales per axis from window pixels to skin pixels.
            const juce::Point<float> scale(float(skin.getWidth()) / float(window.getWidth()),
                                           float(skin.getHeight()) / float(window.getHeight()));
            // Dark only chooses the skin file and its palette; the editor is not switched.
            const auto palette = artwork::skinPalette(dark);

            std::vector<std::pair<juce::String, juce::Rectangle<float>>> views;
            collectViews(*editor, *editor, views);
            int checked = 0;
            for (const auto& [type, bounds] : views)
            {
                juce::Colour feature;
                // Views are classified by the end of their component name; any other view is
                // skipped and not counted.
                if (type.endsWith("KnobView"))
                    feature = palette.knobBody;
                else if (type.endsWith("LevelMeterView"))
                    feature = palette.meterTrack;
                else if (type.endsWith("ModeSwitch"))
                    feature = palette.switchPlate;
                else
                    continue;
                // Counted before the checks, so the total below tests how many such views the
                // layout holds.
                ++checked;
                const auto centre = centreOfColourNear(skin, bounds, scale, feature);
                ASSERT_TRUE(centre.has_value()) << skinName << ": nothing drawn under " << type;
                // The tolerance is 1% of the window width, e.g. 8 pixels for an 800-pixel window.
                EXPECT_LE(centre->getDistanceFrom(bounds.getCentre()), 0.01f * float(window.getWidth()))
                    << skinName << ": " << type << " at " << bounds.toString() << ", drawn at "
                    << centre->toString();
            }
            // Three spherical knobs, two meters, the advanced switch; the advanced layout adds seven knobs
            // and the dark switch.
            EXPECT_EQ(checked, advanced ? 14 : 6) << skinName;
        }
}
