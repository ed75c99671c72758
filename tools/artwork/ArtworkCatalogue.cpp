/*
 * Lists every embedded image as a file name paired with a deferred drawing function; building the
 * list draws nothing, and each image is drawn only when its draw is called. Helpers turn a paint
 * routine into a function that makes a fresh blank square image and paints into its full bounds,
 * and the skin entries first lay out the interface script for the simple or advanced window, then
 * paint it at a fixed pixel size. The order of entries is set by the code.
 */
#include "ArtworkCatalogue.h"

#include "Atlases.h"
#include "BrandImages.h"
#include "Icons.h"
#include "Palette.h"
#include "RoomImage.h"
#include "ScriptLayout.h"
#include "SkinPainter.h"
#include "WidgetImages.h"

namespace artwork
{

namespace
{
// The top view shows its icons at a tenth of its side (34 pixels at the default size); drawn at more than
// twice that, they stay sharp at twice the size.
constexpr int channelIconSize = 72;
// Speaker icons share the channel icons' size and are drawn into the same kind of square image.
constexpr int speakerIconSize = 72;

// size and paint are captured by value, so the returned function stays usable after this call;
// each call builds a new image.
std::function<juce::Image()> square(int size,
                                    std::function<void(juce::Graphics&, juce::Rectangle<float>)> paint)
{
    return [size, paint]
    {
        auto image = blankImage(size, size);
        juce::Graphics g(image);
        paint(g, image.getBounds().toFloat());
        return image;
    };
}

// The layout is recomputed on every call, and advanced chooses which window size it is laid out
// for.
std::function<juce::Image()> skin(bool advanced, bool dark, juce::Point<int> imageSize)
{
    return [=]
    {
        const auto layout = layOutInterfaceScript(advanced, advanced ? advancedWindow : simpleWindow);
        return drawSkin(layout, advanced, dark, imageSize);
    };
}

// Each label becomes one file, for example "Ls" gives ChannelSource_Ls.png.
const char* const channelLabels[] = {"L",   "R",   "C",   "B",   "Ls",  "Rs",  "SL",  "SR",  "LC",  "RC",
                                     "Lw",  "Rw",  "BFL", "BFR", "BRL", "BRR", "BFC", "TFL", "TFR", "TFC",
                                     "TRL", "TRR", "TBL", "TBR", "TB",  "TSL", "TSR", "Top"};
} // namespace

std::vector<ArtworkImage> artworkCatalogue()
{
    std::vector<ArtworkImage> images;
    // The file name keeps the capitalised colour and the drawing gets it in lower case, e.g.
    // "Pink" gives KnobIndicatorPink.png drawn with "pink".
    for (const auto* colour : {"Gray", "Pink", "Green", "Yellow", "Purple"})
        images.push_back({"KnobIndicator" + juce::String(colour) + ".png",
                          [name = juce::String(colour).toLowerCase()] { return drawKnobIndicator(name); }});
    // Orders 1 to 7 give Transcode1.png to Transcode7.png, each drawn for its own order.
    for (int order = 1; order <= 7; ++order)
        images.push_back(
            {"Transcode" + juce::String(order) + ".png", [order] { return drawTranscodeBar(order); }});
    images.push_back({"TranscodeDisabled.png", drawTranscodeDisabled});
    images.push_back({"SliderHandle.png", drawSliderHandle});
    images.push_back({"LinkOn.png", [] { return drawLinkSymbol(true); }});
    images.push_back({"LinkOff.png", [] { return drawLinkSymbol(false); }});
    images.push_back({"AttenHandlePink.png", [] { return drawAttenuationHandle(accent::pink); }});
    images.push_back({"AttenHandleBlue.png", [] { return drawAttenuationHandle(accent::cyan); }});

    images.push_back({"handle_pan.png", square(speakerIconSize, paintPanHandle)});
    // The lambda captures a pointer to a string literal, which stays valid after the catalogue is
    // returned.
    for (const auto* label : channelLabels)
        images.push_back({"ChannelSource_" + juce::String(label) + ".png",
                          square(channelIconSize, [label](juce::Graphics& g, juce::Rectangle<float> area)
                                 { paintChannelSource(g, area, label); })});
    images.push_back({"Headphone.png", square(128, paintHeadphone)});
    const std::pair<const char*, SpeakerHeight> speakers[] = {
        {"LeftPanAreaTopSpeaker.png", SpeakerHeight::top},
        {"LeftPanAreaSpeaker_Upper.png", SpeakerHeight::upper},
        {"LeftPanAreaSpeaker_Middle.png", SpeakerHeight::middle},
        {"LeftPanAreaSpeaker_Lower.png", SpeakerHeight::lower}};
    for (const auto& [name, height] : speakers)
        images.push_back(
            {name, square(speakerIconSize, [height = height](juce::Graphics& g, juce::Rectangle<float> a)
                          { paintTopViewSpeaker(g, a, height); })});
    images.push_back({"LeftPanAreaAmbisonicImage.png", square(512, paintAmbisonicField)});
    images.push_back({"PackedChannelSources.png", drawSourceAtlas});
    images.push_back({"packedSpeakers.png", drawSpeakerAtlas});
    images.push_back({"RightPanArea_dark.png", [] { return drawRoom(true); }});
    images.push_back({"RightPanArea_light.png", [] { return drawRoom(false); }});

    // These are the skin images' pixel sizes, separate from the window rectangles passed to the
    // layout.
    const juce::Point<int> simpleSkin{2944, 1880}, advancedSkin{4020, 2438};
    images.push_back({"SkinLight.png", skin(false, false, simpleSkin)});
    images.push_back({"SkinLightAdvanced.png", skin(true, false, advancedSkin)});
    images.push_back({"SkinDark.png", skin(false, true, simpleSkin)});
    images.push_back({"SkinDarkAdvanced.png", skin(true, true, advancedSkin)});

    images.push_back({"AboutBG.png", drawAboutBackground});
    images.push_back({"Modal.png", drawModal});
    images.push_back({"Help Icon.png", drawHelpIcon});
    images.push_back({"ProductLogoPocket.png", drawProductLogoPocket});
    images.push_back({"ProductLogo.png", drawProductLogo});
    return images;
}

} // namespace artwork
