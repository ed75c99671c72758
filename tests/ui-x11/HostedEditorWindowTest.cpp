// The editor of the built VST3 bundle opened in a real window, as a host opens it: its size in the
// simple and the advanced layout, light and dark, switched through a restored state, a screenshot of
// each, and drags with the real X pointer whose results the host reads back.
#include "HostedEditor.h"
#include "ScreenChanges.h"
#include "Vst3State.h"
#include "plugin/PluginProcessor.h"
#include "shared/ConfigStateProperties.h"
#include "support/HostRecorder.h"
#include "support/HostedPlugin.h"
#include "support/MessageLoop.h"
#include "support/OscPackets.h"
#include "support/x11/XDisplaySupport.h"
#include "tracking/HeadTrackingSettings.h"
#include "ui/gl/SceneCamera.h"

#include "ui/views/widgets/DistanceAttPlotView.h"
#include "ui/views/widgets/MasterGainSliderView.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantortest;

namespace
{
using namespace brisel;


/** Where the widgets of the advanced layout sit in the editor. */
struct WidgetSpots
{
    // Points are in the editor's own coordinates, and the tests add the window's screen position
    // to them; threeDView is likewise editor-relative until offset.
    juce::Point<int> azimuthLabel, gainHandle, gainPlotStartHandle, headTrackingOn, headTrackingRecenter;
    juce::Rectangle<int> threeDView;
};

// The spots are taken from a local advanced layout built without a host, so the pointer tests rely
// on the hosted editor at 1407 x 853 placing each widget where this layout does.
WidgetSpots findWidgetSpots()
{
    LocalEditorLayout layout(true);
    WidgetSpots spots;
    spots.azimuthLabel = layout.centreOf(layout.find("AzimuthLabelView"));
    auto& fader = dynamic_cast<MasterGainSliderView&>(layout.find("MasterGainSliderView")).getSlider();
    // The slider's timer is ticked once by hand before the handle's bounds are read, so the point
    // taken does not depend on the timer having fired on its own; the key tests do the same before
    // double-clicking the handle.
    fader.timerCallback();
    // The handle's bounds are in the slider's coordinates, so they are converted to the editor's
    // before being stored.
    spots.gainHandle = layout.getEditor().getLocalPoint(&fader, fader.getHandle().getBounds().getCentre());
    auto& plot = dynamic_cast<DistanceAttPlotView&>(layout.find("DistanceGainAttPlotView"));
    spots.gainPlotStartHandle = layout.centreOf(plot.getStartHandle());
    spots.threeDView = layout.boundsOf(layout.find("RightPanAreaView"));
    // The switch's box sits at its left end.
    auto& on = layout.find("headTrackingOn");
    // A point half the switch's height in from its left and top edges is the centre of a square of
    // that height at the left end; a switch 20 high gives (10, 10).
    spots.headTrackingOn = layout.getEditor().getLocalPoint(&on, juce::Point<int>(on.getHeight() / 2, on.getHeight() / 2));
    spots.headTrackingRecenter = layout.centreOf(layout.find("headTrackingRecenter"));
    return spots;
}
} // namespace

// Restores four states in turn (light simple, light advanced, dark simple, dark advanced) and
// checks that each one resizes the open window and paints something into a screenshot.
TEST(HostedEditorWindow, FollowsTheAdvancedModeOfARestoredState)
{
    // A missing display fails the test rather than skipping it.
    ASSERT_TRUE(vantortest::hasDisplay()) << "needs an X display (the test is registered under xvfb-run)";

    auto plugin = vantortest::loadBuiltPlugin();
    auto window = openEditorWindow(*plugin);
    ASSERT_NE(window, nullptr);

    // Before any state has been restored, the window must settle at the simple layout's size.
    ASSERT_TRUE(vantortest::pumpMessagesUntil([&] { return hasSize(*window, 1030, 658); }, editorTimeoutMs))
        << window->getWidth() << " x " << window->getHeight();

    // On a display larger than the advanced window it opens at 1407 x 853, the advanced aspect ratio.
    for (const bool dark : {false, true})
        for (const bool advanced : {false, true})
        {
            // The state is built from the running plug-in with only the advanced and dark flags
            // set, so it is restoring the state that has to move the open window to the new size.
            const auto state = stateWithFlags(*plugin, advanced, dark);
            plugin->setStateInformation(state.getData(), int(state.getSize()));
            // The expected size follows the layout alone; the skin never changes it.
            const int width = advanced ? 1407 : 1030, height = advanced ? 853 : 658;
            EXPECT_TRUE(
                vantortest::pumpMessagesUntil([&] { return hasSize(*window, width, height); }, editorTimeoutMs))
                << window->getWidth() << " x " << window->getHeight();
            // Let the skin and the views repaint before the capture.
            vantortest::pumpMessages(300);
            const auto name =
                juce::String("editor-") + (advanced ? "advanced" : "simple") + (dark ? "-dark" : "-light");
            // The capture is named after layout and skin, for example "editor-advanced-dark.png",
            // so each of the four shots gets its own file.
            EXPECT_TRUE(showsInterface(saveScreenshot(*window, name + ".png"))) << name;
        }

    // The last loop pass leaves the window advanced at 1407 x 853, so restoring simple and light
    // here checks that it also shrinks back.
    const auto simple = stateWithFlags(*plugin, false, false);
    plugin->setStateInformation(simple.getData(), int(simple.getSize()));
    EXPECT_TRUE(vantortest::pumpMessagesUntil([&] { return hasSize(*window, 1030, 658); }, editorTimeoutMs))
        << window->getWidth() << " x " << window->getHeight();

    closeEditorWindow(window);
}

// Run on a screen that holds the advanced window at twice its size (its own test entry).
TEST(HostedEditorWindowAtScaleTwo, TheHostsScaleFactorDoublesTheWindowInBothLayoutsAndSkins)
{
    ASSERT_TRUE(vantortest::hasDisplay()) << "needs an X display (the test is registered under xvfb-run)";
    // The user area is used, not the full display bounds, since the doubled window has to fit
    // inside it.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // This needs the doubled advanced size plus 20 and 34 pixels, which is the 2834 x 1740 the
    // message names.
    ASSERT_GE(screen.getWidth(), 2 * 1407 + 20) << "needs a screen of at least 2834 x 1740";
    ASSERT_GE(screen.getHeight(), 2 * 853 + 34);

    auto plugin = vantortest::loadBuiltPlugin();
    auto window = openEditorWindow(*plugin);
    ASSERT_NE(window, nullptr);
    // The scale is set once, before any state is restored, and every expected size below is
    // doubled: 2060 x 1316 simple and 2814 x 1706 advanced.
    window->setScaleFactor(2.0f);
    for (const bool dark : {false, true})
        for (const bool advanced : {false, true})
        {
            const auto state = stateWithFlags(*plugin, advanced, dark);
            plugin->setStateInformation(state.getData(), int(state.getSize()));
            const int width = 2 * (advanced ? 1407 : 1030), height = 2 * (advanced ? 853 : 658);
            EXPECT_TRUE(
                vantortest::pumpMessagesUntil([&] { return hasSize(*window, width, height); }, editorTimeoutMs))
                << window->getWidth() << " x " << window->getHeight();
            vantortest::pumpMessages(300);
            // Here the suffix and extension are part of the name itself, for example
            // "editor-simple-light-scale2.png".
            const auto name = juce::String("editor-") + (advanced ? "advanced" : "simple") +
                              (dark ? "-dark" : "-light") + "-scale2.png";
            EXPECT_TRUE(showsInterface(saveScreenshot(*window, name))) << name;
        }
    closeEditorWindow(window);
}

TEST(HostedEditorWindow, PointerDragsReachTheHostAsOneGestureEach)
{
    ASSERT_TRUE(vantortest::hasDisplay()) << "needs an X display (the test is registered under xvfb-run)";
    // The spots are found before the plug-in is loaded, from a layout of its own.
    const auto spots = findWidgetSpots();

    auto plugin = vantortest::loadBuiltPlugin();
    // With the source one unit straight ahead, an azimuth turn of a radians puts it at X = sin a
    // and Y = cos a, which the checks below use.
    vantortest::setParameterText(*plugin, "Panner3D_Y", "1"); // radius 1 straight ahead
    const auto advanced = stateWithFlags(*plugin, true, false);
    // The advanced state is restored before the editor opens, so the window has to come up
    // straight at the advanced size.
    plugin->setStateInformation(advanced.getData(), int(advanced.getSize()));
    vantortest::pumpMessages(200);

    auto window = openEditorWindow(*plugin);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(vantortest::pumpMessagesUntil([&] { return hasSize(*window, 1407, 853); }, editorTimeoutMs));
    saveScreenshot(*window, "editor-before-drags.png");
    // The editor's screen position turns the editor-relative spots into screen points for the real
    // pointer.
    const auto origin = window->getScreenPosition();
    // The recorder is created only after the state restore and the opening, so its counts are
    // compared against the drags alone.
    vantortest::HostRecorder host(*plugin);

    // Azimuth label, 20 pixels right: 20 x 0.5 x 0.045 = 0.45 rad to the right at radius 1.
    const auto gestureEnded = [&](const char* id)
    { return vantortest::pumpMessagesUntil([&] { return host.gesturesEnded(id) > 0; }, editorTimeoutMs); };

    // The pointer drag is made of real X events on the screen, not synthesized component calls.
    dragWithPointer(origin + spots.azimuthLabel, {20, 0});
    // The azimuth drag writes Z as well as X and Y, and the wait ends once the host has seen Z's
    // gesture end.
    EXPECT_TRUE(gestureEnded("Panner3D_Z"));
    // With 0.45 rad, X should be about 0.435 and Y about 0.900, each within 0.011.
    EXPECT_NEAR(hostedValue(*plugin, "Panner3D_X"), std::sin(0.45f), 0.011f);
    EXPECT_NEAR(hostedValue(*plugin, "Panner3D_Y"), std::cos(0.45f), 0.011f);
    // A single drag must open and close exactly one gesture on each of the three coordinates.
    for (const auto* id : {"Panner3D_X", "Panner3D_Y", "Panner3D_Z"})
    {
        EXPECT_EQ(host.gesturesBegun(id), 1) << id;
        EXPECT_EQ(host.gesturesEnded(id), 1) << id;
    }

    // Gain fader handle, 20 pixels up: 20 x 0.15 dB.
    dragWithPointer(origin + spots.gainHandle, {0, -20});
    // The expected 3 dB is 20 pixels times 0.15 dB.
    EXPECT_TRUE(gestureEnded("MasterGain"));
    EXPECT_NEAR(hostedValue(*plugin, "MasterGain"), 3.0f, 0.05f);
    EXPECT_EQ(host.gesturesBegun("MasterGain"), 1);
    EXPECT_EQ(host.gesturesEnded("MasterGain"), 1);

    // Gain plot start handle, 30 pixels right: 1 + 30 x 0.5 x 0.066.
    dragWithPointer(origin + spots.gainPlotStartHandle, {30, 0});
    EXPECT_TRUE(gestureEnded("DistanceGainAttStart"));
    EXPECT_NEAR(hostedValue(*plugin, "DistanceGainAttStart"), 1.99f, 0.011f);
    EXPECT_EQ(host.gesturesBegun("DistanceGainAttStart"), 1);
    EXPECT_EQ(host.gesturesEnded("DistanceGainAttStart"), 1);
    EXPECT_EQ(host.valueChanges("DistanceEqGainAttStart"), 0) << "the attenuation link is off";
    saveScreenshot(*window, "editor-after-drags.png");

    closeEditorWindow(window);
}

// Opening the editor may write InputChannelConfig only when it disagrees with the input bus. A
// stereo bus with "Stereo" gets no write, while a mono bus with "Stereo" gets "Mono" in one
// gesture.
TEST(HostedEditorWindow, OpeningWritesOnlyALayoutTheBusCannotCarry)
{
    ASSERT_TRUE(vantortest::hasDisplay()) << "needs an X display (the test is registered under xvfb-run)";
    struct Case
    {
        juce::AudioChannelSet input;
        const char* inputConfigBefore;
        const char* inputConfigAfter;
        int gestures;
    };
    const Case cases[] = {
        {juce::AudioChannelSet::stereo(), "Stereo", "Stereo", 0},
        {juce::AudioChannelSet::mono(), "Stereo", "Mono", 1},
    };
    for (const auto& c : cases)
    {
        auto plugin = vantortest::loadBuiltPlugin();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.input);
        layout.outputBuses.add(juce::AudioChannelSet::stereo());
        // The buses are set directly on the instance, without a host; the layout must be accepted
        // for the case to mean anything.
        ASSERT_TRUE(plugin->setBusesLayout(layout));
        plugin->prepareToPlay(48000.0, 512); // the host hands the buses over when it prepares
        // The config is written before the recorder exists, so that write is not among the counted
        // gestures.
        vantortest::setParameterText(*plugin, "InputChannelConfig", c.inputConfigBefore);
        vantortest::pumpMessages(100);
        vantortest::HostRecorder host(*plugin);

        // The editor is created and put on the desktop directly, as a bare window, instead of
        // through openEditorWindow; the unique_ptr owns it until the reset below.
        std::unique_ptr<juce::AudioProcessorEditor> window(plugin->createEditorIfNeeded());
        ASSERT_NE(window, nullptr);
        window->addToDesktop(0);
        window->setVisible(true);
        // A fixed 500 ms pump gives the editor time to make its opening writes before the checks.
        vantortest::pumpMessages(500);

        const auto& parameter = vantortest::findParameter(*plugin, "InputChannelConfig");
        EXPECT_EQ(parameter.getCurrentValueAsText(), c.inputConfigAfter);
        EXPECT_EQ(host.gesturesBegun("InputChannelConfig"), c.gestures) << c.input.getDescription();
        EXPECT_EQ(host.gesturesEnded("InputChannelConfig"), c.gestures);
        // Counting every gesture begun, not only those on InputChannelConfig, is what shows that
        // opening writes nothing else.
        EXPECT_EQ(host.totalGesturesBegun(), c.gestures) << "nothing else is written on opening";

        // Messages are drained before and after the editor is destroyed, and resources are
        // released only after that, so nothing queued by the editor or by its destruction is left
        // to run against a released plug-in.
        vantortest::pumpMessages(100);
        vantortest::flushMessageQueue();
        window.reset();
        vantortest::flushMessageQueue();
        plugin->releaseResources();
    }
}

namespace
{
using Vec = juce::Vector3D<double>;

/** Where the 3-D view on the screen shows a scene point. */
juce::Point<double> shownAt(juce::Rectangle<int> view, const Vec& scenePoint)
{
    // The camera maps the scene point to a fraction of the view, and both axes are scaled by the
    // view's width. For a view 400 wide at (100, 50), a fraction of (0.5, 0.25) lands at (300,
    // 150).
    return view.getTopLeft().toDouble() +
           camera::toViewFraction(camera::toGlPoint(scenePoint)) * static_cast<double>(view.getWidth());
}

void moveGroup(juce::AudioPluginInstance& plugin, const Vec& p)
{
    // Each coordinate is set as its own text write, so the group passes through the two in-between
    // positions on its way.
    vantortest::setParameterText(plugin, "Panner3D_X", juce::String(p.x));
    vantortest::setParameterText(plugin, "Panner3D_Y", juce::String(p.y));
    vantortest::setParameterText(plugin, "Panner3D_Z", juce::String(p.z));
}

juce::Rectangle<int> findThreeDViewOfTheSimpleLayout()
{
    // False picks the simple layout, whose 3-D view the fifty-openings test watches.
    LocalEditorLayout layout(false);
    return layout.boundsOf(layout.find("RightPanAreaView"));
}

bool isDrawn(const juce::Image& shot)
{
    // The view counts as drawn once its capture is valid and its centre pixel is anything other
    // than pure black.
    return shot.isValid() &&
           shot.getPixelAt(shot.getWidth() / 2, shot.getHeight() / 2) != juce::Colours::black;
}

/** The advanced editor in a window, once its 3-D view has drawn (null if it does not); the view's area
    on the screen goes to `view`. */
std::unique_ptr<juce::AudioProcessorEditor> openWithThreeDView(juce::AudioPluginInstance& plugin,
                                                               const WidgetSpots& spots, juce::Rectangle<int>& view)
{
    auto window = openEditorWindow(plugin);
    // The wait is for the advanced size, so the caller must have restored an advanced state before
    // calling.
    if (window == nullptr || !vantortest::pumpMessagesUntil([&] { return hasSize(*window, 1407, 853); }, editorTimeoutMs))
        return nullptr;
    // The view's screen area is written to the caller even when the draw wait below then fails.
    view = spots.threeDView + window->getScreenPosition();
    if (!vantortest::pumpMessagesUntil([&] { return isDrawn(vantortest::captureScreenArea(view)); }, editorTimeoutMs))
        return nullptr;
    return window;
}

/** The built plug-in with a mono or a stereo input and a stereo output, prepared at 48 kHz, its input
    layout following the bus. */
std::unique_ptr<juce::AudioPluginInstance> loadPreparedPlugin(const juce::AudioChannelSet& input)
{
    auto plugin = vantortest::loadBuiltPlugin();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(input);
    layout.outputBuses.add(juce::AudioChannelSet::stereo());
    // Throwing stops the calling test at once, because a refused layout leaves nothing to check.
    if (!plugin->setBusesLayout(layout))
        throw std::runtime_error("the plug-in refused the buses");
    plugin->prepareToPlay(48000.0, 512);
    // The input config is set to match the bus, so that opening the editor has no layout write of
    // its own to make.
    vantortest::setParameterText(*plugin, "InputChannelConfig", input.size() == 1 ? "Mono" : "Stereo");
    return plugin;
}
} // namespace

TEST(HostedEditorWindow, TheThreeDViewShowsTheGroupWhereTheCameraPutsItAndDragsMoveOnlyXAndZ)
{
    ASSERT_TRUE(vantortest::hasDisplay()) << "needs an X display (the test is registered under xvfb-run)";
    const auto spots = findWidgetSpots();

    // Stereo input gives a pair of source sprites beside the group's handle, and width 3 spreads
    // them apart.
    auto plugin = loadPreparedPlugin(juce::AudioChannelSet::stereo());
    vantortest::setParameterText(*plugin, "Width", "3");
    const Vec upperBack{0.0, -1.5, 1.5}, lowerFront{1.0, 2.0, -2.0};
    moveGroup(*plugin, upperBack);
    const auto advanced = stateWithFlags(*plugin, true, true);
    // The group is moved and the advanced dark state restored before the editor opens, so the
    // first drawn picture already shows the group at upperBack.
    plugin->setStateInformation(advanced.getData(), int(advanced.getSize()));

    juce::Rectangle<int> view;
    auto window = openWithThreeDView(*plugin, spots, view);
    ASSERT_NE(window, nullptr);
    // The picture with the group at upperBack becomes the reference for finding its sprites.
    const auto back = vantortest::settledCapture(view);

    // The stereo pair stands at +-30 degrees one unit from the group, widened three times, with the
    // handle between.
    const auto pair = SpeakerLayout::getInitialSpeakerLayout(SpeakerLayout::stereo);
    const auto widened = [](const Vec& p) { return Vec(3.0 * p.x, p.y, p.z); };
    // The sprites are the handle at the group's centre plus the two speakers, whose x is tripled
    // by the width.
    const Vec sprites[] = {upperBack, upperBack + widened(pair[0]), upperBack + widened(pair[1])};
    // The area is in screen coordinates, and view.getPosition() is subtracted wherever it is
    // compared with a capture.
    const auto handleArea = juce::Rectangle<int>(60, 60).withCentre(shownAt(view, upperBack).toInt());
    // Moves the group and returns the view once the handle has left the picture shown before.
    const auto moveAndCapture = [&](const Vec& to, const juce::Image& before)
    {
        // The wait below watches only the handle's old spot, which is enough to know the move has
        // reached the view.
        moveGroup(*plugin, to);
        const auto handleMoved = [&]
        {
            const auto now = vantortest::captureScreenArea(view);
            return vantortest::changesWithin(before, now, handleArea - view.getPosition()).count > 0;
        };
        EXPECT_TRUE(vantortest::pumpMessagesUntil(handleMoved, editorTimeoutMs));
        return vantortest::settledCapture(view);
    };
    // With the group moved far away to lowerFront, each sprite's old place changes between back
    // and front, and that change is what locates it.
    const auto front = moveAndCapture(lowerFront, back);
    vantortest::saveTestPng(back, "editor-3d-view.png");

    for (const auto& sprite : sprites)
    {
        const auto expected = shownAt(view, sprite) - view.getTopLeft().toDouble();
        // A 40 x 40 square around the expected spot has to hold more than 300 changed pixels, and
        // their centre has to lie within 2 pixels of the spot.
        const auto square = juce::Rectangle<double>(40.0, 40.0).withCentre(expected).toNearestInt();
        const auto changes = vantortest::changesWithin(back, front, square);
        EXPECT_GT(changes.count, 300) << sprite.x << ", " << sprite.y;
        EXPECT_NEAR(changes.centre.x, expected.x, 2.0) << sprite.x << ", " << sprite.y;
        EXPECT_NEAR(changes.centre.y, expected.y, 2.0) << sprite.x << ", " << sprite.y;
    }

    // From headphones to stereo speakers: only the middle of the room, where both stand, changes.
    const auto side = static_cast<double>(view.getWidth());
    // The half-size is measured by projecting a point halfSize to the right in GL space, so the
    // square shrinks with depth. The result is in view-relative pixels.
    const auto squareAround = [side](const Vec& glPoint, double halfSize)
    {
        const auto centre = camera::toViewFraction(glPoint) * side;
        const auto half = camera::toViewFraction(glPoint + Vec(halfSize, 0.0, 0.0)).x * side - centre.x;
        return juce::Rectangle<double>(2.0 * half, 2.0 * half)
            .withCentre(centre)
            .getSmallestIntegerContainer();
    };
    // Its half-size is 0.2 x 1.3 x 2.5 = 0.65 GL units, before projection.
    const auto headphone = squareAround({0.0, 0.25, -camera::sceneDepth / 2.0}, 0.2 * 1.3 * 2.5);
    auto middle = headphone;
    for (const auto& direction : SpeakerLayout::getInitialSpeakerLayout(SpeakerLayout::stereo))
        middle = middle.getUnion(squareAround(camera::toGlPoint(direction) * 1.15, 0.2 * 1.3));
    vantortest::setParameterText(*plugin, "OutputChannelConfig", "Stereo");
    // The wait ends at the first change inside the headphone square, then a settled capture is
    // taken.
    EXPECT_TRUE(vantortest::pumpMessagesUntil(
        [&] {
            return vantortest::changesWithin(front, vantortest::captureScreenArea(view), headphone).count > 0;
        },
        editorTimeoutMs));
    const auto speakers = vantortest::settledCapture(view);
    const auto inMiddle = vantortest::changesWithin(front, speakers, middle).count;
    // The middle has to hold more changed pixels than a tenth of the headphone square's area.
    EXPECT_GT(inMiddle, headphone.getWidth() * headphone.getHeight() / 10);
    // Equal counts over the whole capture and over the middle mean that no pixel changed outside
    // the middle.
    EXPECT_EQ(vantortest::changesWithin(front, speakers, speakers.getBounds()).count, inMiddle);
    vantortest::saveTestPng(speakers, "editor-3d-view-stereo.png");
    // The output is set back to headphones before the drags.
    vantortest::setParameterText(*plugin, "OutputChannelConfig", "Binaural(HPL)");

    // The group returns to upperBack, so the handle sits at the spot computed below; the capture
    // is not used.
    moveAndCapture(upperBack, front);
    vantortest::HostRecorder host(*plugin);

    // A press on the empty far wall picks nothing: the drag moves nothing.
    dragWithPointer(view.getTopLeft() + juce::Point<int>(view.getWidth() / 2, view.getWidth() / 20),
                    {30, 20});
    EXPECT_EQ(host.valueChanges("Panner3D_X"), 0);
    EXPECT_EQ(host.valueChanges("Panner3D_Z"), 0);

    // The handle, 40 pixels right and 30 up: the group follows right and up, its depth stays.
    const auto handle = shownAt(view, upperBack).toInt();
    dragWithPointer(handle, {40, -30});
    // The recorder's counts run from its creation, before the far-wall press, and the wait needs
    // two ended Z gestures.
    ASSERT_TRUE(
        vantortest::pumpMessagesUntil([&] { return host.gesturesEnded("Panner3D_Z") == 2; }, editorTimeoutMs));
    const auto x = hostedValue(*plugin, "Panner3D_X"), z = hostedValue(*plugin, "Panner3D_Z");
    // X started at 0 and Z at 1.5, so both have to move by more than 0.3 in the drag's direction.
    EXPECT_GT(x, 0.3f);
    EXPECT_GT(z, 1.5f + 0.3f);
    // Depth is Y, and it has to stay exactly at -1.5, with no write and no gesture on it.
    EXPECT_FLOAT_EQ(hostedValue(*plugin, "Panner3D_Y"), -1.5f);
    EXPECT_EQ(host.valueChanges("Panner3D_Y"), 0);
    EXPECT_EQ(host.gesturesBegun("Panner3D_Y"), 0);
    for (const auto* id : {"Panner3D_X", "Panner3D_Z"})
        EXPECT_EQ(host.gesturesBegun(id), host.gesturesEnded(id)) << id;
    // The handle lands under the pointer, to the mapping's accuracy.
    const auto landed = shownAt(view, {x, -1.5, z});
    EXPECT_NEAR(landed.x, handle.x + 40, 6.0);
    EXPECT_NEAR(landed.y, handle.y - 30, 6.0);

    closeEditorWindow(window);
    plugin->releaseResources();
}

// No state is restored, so every opening is in the simple layout at 1030 x 658, and each must draw
// its 3-D view again.
TEST(HostedEditorWindow, FiftyOpeningsAttachAndDetachTheThreeDViewsContext)
{
    ASSERT_TRUE(vantortest::hasDisplay()) << "needs an X display (the test is registered under xvfb-run)";
    auto plugin = vantortest::loadBuiltPlugin();
    // The view's place is found once and offset by each new window's screen position.
    const auto threeDView = findThreeDViewOfTheSimpleLayout();

    for (int i = 0; i < 50; ++i)
    {
        auto window = openEditorWindow(*plugin);
        ASSERT_NE(window, nullptr);
        const auto view = threeDView + window->getScreenPosition();
        ASSERT_TRUE(vantortest::pumpMessagesUntil(
            [&] { return hasSize(*window, 1030, 658) && isDrawn(vantortest::captureScreenArea(view)); },
            editorTimeoutMs))
            << "opening " << i;
        // Each window is destroyed between two queue flushes, so no message from one opening is
        // left for the next.
        vantortest::pumpMessages(20);
        vantortest::flushMessageQueue();
        window.reset();
        vantortest::flushMessageQueue();
    }
}

namespace
{
/** Left ear over right, in dB, for a steady tone, once the plug-in has settled. */
double interauralLevel(juce::AudioPluginInstance& plugin)
{
    const auto rms = vantortest::measureSteadyOutputRms(plugin);
    // A left RMS twice the right gives about +6.02 dB; equal levels give 0, and a louder right
    // gives a negative value.
    return juce::Decibels::gainToDecibels(rms[0] / rms[1]);
}

} // namespace

// Real clicks on the hosted editor's head-tracking panel: the switch starts tracking, so that a tracker's
// yaw of 90 degrees moves a source from the front to the left ear and turns the headphone in the 3-D
// view; recentring brings the source back to the front while the tracker still says 90 degrees.
TEST(HostedEditorWindow, TheHeadTrackingSwitchAndRecentringWorkThroughThePanel)
{
    ASSERT_TRUE(vantortest::hasDisplay()) << "needs an X display (the test is registered under xvfb-run)";
    const auto spots = findWidgetSpots();

    // Mono input means a single source, so its left-right balance shows where it sits.
    auto plugin = loadPreparedPlugin(juce::AudioChannelSet::mono());
    vantortest::setParameterText(*plugin, "Panner3D_Y", "1"); // the source in front
    brisel::HeadTrackingSettings off;
    // A free UDP port is chosen so that the packets sent below reach only this plug-in's tracker.
    off.port = vantortest::findFreeUdpPort();
    // The edited config state turns on the advanced layout and dark skin and writes the tracking
    // settings with that port; tracking is left for the switch to start.
    const auto advanced = hosting::withEditedConfigState(*plugin,
                                                         [&](juce::ValueTree& tree)
                                                         {
                                                             tree.setProperty(ConfigStateProperties::isAdvanced,
                                                                              true, nullptr);
                                                             tree.setProperty(ConfigStateProperties::isDark, true,
                                                                              nullptr);
                                                             off.writeTo(tree);
                                                         });
    plugin->setStateInformation(advanced.getData(), int(advanced.getSize()));
    // The balance is checked before the editor opens, so the later shifts come from the panel.
    EXPECT_NEAR(interauralLevel(*plugin), 0.0, 1.0) << "in front: balanced";

    juce::Rectangle<int> view;
    auto window = openWithThreeDView(*plugin, spots, view);
    ASSERT_NE(window, nullptr);
    const auto ahead = vantortest::settledCapture(view);

    clickWithPointer(window->getScreenPosition() + spots.headTrackingOn);
    vantortest::OscPacketSender sender(off.port);
    vantortest::RepeatedMessage turn(sender, "/SceneRotator/ypr", {90.0f, 0.0f, 0.0f});
    EXPECT_TRUE(vantortest::pumpMessagesUntil(
        [&]
        {
            // The 90-degree packet is sent again on every poll, so tracking sees it whenever it
            // starts.
            turn();
            return interauralLevel(*plugin) > 6.0;
        },
        editorTimeoutMs))
        << "the switch started tracking: the source is at the left ear";

    // The square is 0.3 of the view's width on each side, centred on the headphone's projected
    // position.
    const auto headphone = juce::Rectangle<double>(0.3 * view.getWidth(), 0.3 * view.getWidth())
                               .withCentre(camera::toViewFraction({0.0, 0.25, -camera::sceneDepth / 2.0}) *
                                           static_cast<double>(view.getWidth()))
                               .toNearestInt();
    EXPECT_TRUE(vantortest::pumpMessagesUntil(
        [&] { return vantortest::changesWithin(ahead, vantortest::captureScreenArea(view), headphone).count > 100; },
        editorTimeoutMs))
        << "the headphone turned";
    vantortest::saveTestPng(vantortest::settledCapture(view), "editor-3d-view-head-turned.png");
    saveScreenshot(*window, "editor-head-tracking.png");

    // The recentre click comes while packets still say 90 degrees, so only recentring can bring
    // the source back to the front.
    clickWithPointer(window->getScreenPosition() + spots.headTrackingRecenter);
    EXPECT_TRUE(vantortest::pumpMessagesUntil(
        [&]
        {
            turn();
            return std::abs(interauralLevel(*plugin)) < 1.0;
        },
        editorTimeoutMs))
        << "recentred: in front again";

    // The same teardown as above: drain messages, destroy the editor between flushes, then release
    // resources.
    vantortest::pumpMessages(100);
    vantortest::flushMessageQueue();
    window.reset();
    vantortest::flushMessageQueue();
    plugin->releaseResources();
}

