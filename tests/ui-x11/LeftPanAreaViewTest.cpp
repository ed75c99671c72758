// The top view in a real window on the real state controller: icons and handle where the scene puts
// them, layers rebuilt by the channel configurations, the group dragged by its icons, command-click
// resets, and the ambisonic picture turned by circling the pointer.
#include "ui/views/panareas/LeftPanAreaView.h"
#include "WidgetFixture.h"
#include "shared/EmbeddedImage.h"

#include <cmath>
#include <thread>

using namespace brisel;
using namespace vantortest;

namespace
{
// The area is 400 pixels square, and handle and icons are a tenth of that, 40 pixels wide.
constexpr int areaSide = 400;

struct PanAreaTest : WidgetFixture
{
    void open()
    {
        view = std::make_unique<LeftPanAreaView>(controller);
        window = std::make_unique<WidgetWindow>(*view, areaSide, areaSide);
        // Calling the timer directly places the icons and the handle at once.
        view->timerCallback();
    }

    juce::Point<int> handleCentre() { return view->getSourceLayer()->getHandle().getBounds().getCentre(); }

    std::unique_ptr<LeftPanAreaView> view;
    std::unique_ptr<WidgetWindow> window;
};
} // namespace

TEST_F(PanAreaTest, TheHandleSitsWhereTheGroupIs)
{
    open();
    const std::pair<juce::Point<float>, juce::Point<int>> cases[] = {
        {{0, 0}, {200, 200}}, {{3, 3}, {400, 0}}, {{-3, -3}, {0, 400}}, {{1.5f, -1.5f}, {300, 300}}};
    for (const auto& [scene, pixel] : cases)
    {
        automate(ParameterIds::panner3DX, scene.x);
        automate(ParameterIds::panner3DY, scene.y);
        // The handle moves only when the timer runs, so it is called after each change.
        view->timerCallback();
        EXPECT_EQ(handleCentre(), pixel) << scene.toString();
    }
    EXPECT_EQ(view->getSourceLayer()->getHandle().getWidth(), areaSide / 10);
}

TEST_F(PanAreaTest, InputIconsFollowTheLayoutAndOnlyTheirLayerIsRebuilt)
{
    open();
    auto* speakers = view->getSpeakerLayer();
    ASSERT_NE(view->getSourceLayer(), nullptr);
    ASSERT_EQ(view->getSourceLayer()->getNumSources(), 1);
    EXPECT_TRUE(ChannelSourceComponent::getSourceImageFromMemory(speaker::centreNoDirection) ==
                loadEmbeddedImage("ChannelSource_C.png"));

    // Set on the message thread, the change rebuilds the source layer at once. The layer is read
    // again because the rebuild replaces it, while the speaker layer stays the same object.
    automate(ParameterIds::inputChannelConfig, 1.0f); // stereo
    auto* layer = view->getSourceLayer();
    ASSERT_EQ(layer->getNumSources(), 2);
    EXPECT_EQ(view->getSpeakerLayer(), speakers);
    view->timerCallback();
    EXPECT_LT(layer->getSource(0).getBounds().getCentreX(), areaSide / 2) << "L";
    EXPECT_GT(layer->getSource(1).getBounds().getCentreX(), areaSide / 2) << "R";
    EXPECT_EQ(layer->getSource(0).getWidth(), areaSide / 10);

    // What a person sees: stereo sources over the headphone, left for review in the build folder.
    juce::PNGImageFormat png;
    juce::FileOutputStream out(juce::File(VANTOR_TEST_OUTPUT_DIR).getChildFile("left-pan-area-stereo.png"));
    out.setPosition(0);
    // The position and truncate calls make an image from an earlier run get overwritten instead of
    // added to, since the stream starts at the end of an existing file.
    out.truncate();
    EXPECT_TRUE(png.writeImageToStream(view->createComponentSnapshot(view->getLocalBounds()), out));
}

TEST_F(PanAreaTest, ConfigurationChangesFromOtherThreadsRebuildOnTheMessageThreadWhileTheViewLives)
{
    open();
    // Joining makes sure the set has finished before the layer is checked.
    std::thread([this] { processor.set(ParameterIds::inputChannelConfig, 1.0f); }).join();
    EXPECT_EQ(view->getSourceLayer()->getNumSources(), 1) << "the rebuild waits for the message thread";
    flushMessageQueue();
    EXPECT_EQ(view->getSourceLayer()->getNumSources(), 2);

    // A rebuild posted for a view that is gone by the time it runs is dropped.
    std::thread([this] { processor.set(ParameterIds::outputChannelConfig, 1.0f); }).join();
    // The window goes first because it shows the view; the flush then runs the rebuild posted for
    // the view that is now gone.
    window.reset();
    view.reset();
    flushMessageQueue();
}

TEST_F(PanAreaTest, OutputIconsFollowTheLayout)
{
    open();
    ASSERT_NE(view->getSpeakerLayer(), nullptr);
    ASSERT_EQ(view->getSpeakerLayer()->getNumSpeakers(), 1);
    EXPECT_TRUE(view->getSpeakerLayer()->getSpeaker(0).isHeadphoneIcon());
    // Being the first child puts the speaker layer under the sources.
    EXPECT_EQ(view->getChildComponent(0), view->getSpeakerLayer()) << "behind the sources";

    automate(ParameterIds::outputChannelConfig, 1.0f); // stereo
    ASSERT_EQ(view->getSpeakerLayer()->getNumSpeakers(), 2);
    EXPECT_FALSE(view->getSpeakerLayer()->getSpeaker(0).isHeadphoneIcon());
    EXPECT_EQ(view->getChildComponent(0), view->getSpeakerLayer());
}

TEST_F(PanAreaTest, DraggingAnIconMovesTheGroupByTheWholeRangeAcrossTheView)
{
    automate(ParameterIds::inputChannelConfig, 1.0f);
    open();
    const auto z = ranged(ParameterIds::panner3DZ);
    const auto onLeftIcon = view->getSourceLayer()->getSource(0).getBounds().getCentre().toFloat();
    // A drag of (100, -50) pixels is a quarter and an eighth of 400, which in a range of 6 is x
    // +1.5 and y +0.75.
    window->drag(onLeftIcon, onLeftIcon + juce::Point<float>(areaSide / 4, -areaSide / 8));

    EXPECT_NEAR(ranged(ParameterIds::panner3DX), 1.5f, 0.02f); // a quarter of the view: a quarter of 6
    EXPECT_NEAR(ranged(ParameterIds::panner3DY), 0.75f, 0.02f) << "up is to the front";
    EXPECT_EQ(ranged(ParameterIds::panner3DZ), z);
    EXPECT_EQ(host.gesturesBegun(ParameterIds::panner3DX), 1);
    EXPECT_EQ(host.gesturesEnded(ParameterIds::panner3DY), 1);

    // Beyond the edge the parameter's range holds it.
    view->timerCallback();
    const auto onHandle = handleCentre().toFloat();
    // Dragging 400 pixels goes past the edge; X is held at its limit of 3.
    window->drag(onHandle, onHandle + juce::Point<float>(areaSide, 0));
    EXPECT_EQ(ranged(ParameterIds::panner3DX), 3.0f);
}

TEST_F(PanAreaTest, CommandClickResetsThePositionAndTheRestOfThePressDoesNothing)
{
    automate(ParameterIds::panner3DX, 1.5f);
    automate(ParameterIds::panner3DY, -2.0f);
    open();
    const auto onHandle = handleCentre().toFloat();
    // The command press resets at once, before any release.
    window->press(onHandle, command);
    EXPECT_EQ(ranged(ParameterIds::panner3DX), 0.0f);
    EXPECT_EQ(ranged(ParameterIds::panner3DY), 0.0f);

    window->dragTo(onHandle + juce::Point<float>(50, 50), command);
    window->release(onHandle + juce::Point<float>(50, 50), command);
    EXPECT_EQ(ranged(ParameterIds::panner3DX), 0.0f);
    EXPECT_EQ(ranged(ParameterIds::panner3DY), 0.0f);
    // Every gesture begun is also ended, even though the drag did nothing.
    EXPECT_EQ(host.gesturesBegun(ParameterIds::panner3DX), host.gesturesEnded(ParameterIds::panner3DX));
}

//==============================================================================
/** The ambisonic picture with its manipulator, as the view makes them for an ambisonic input (which
    the product's input selector does not offer). */
struct YawTest : WidgetFixture
{
    YawTest()
    {
        // The manipulator listens to the picture's mouse events; the window shows only the
        // picture.
        picture.addMouseListener(&manipulator, false);
        window = std::make_unique<WidgetWindow>(picture, areaSide, areaSide);
    }
    // Members are destroyed after this body runs, and the manipulator, declared last, goes before
    // the picture, so the listener is removed here first.
    ~YawTest() override { picture.removeMouseListener(&manipulator); }

    /** A point on the circle of radius 150 about the centre, at the angle clockwise from the top. */
    static juce::Point<float> onCircle(float radians)
    {
        // The screen's y grows downward, hence the minus: an angle of 0 gives (200, 50), the top
        // of the circle.
        return {areaSide / 2 + 150.0f * std::sin(radians), areaSide / 2 - 150.0f * std::cos(radians)};
    }

    AmbisonicVisualizerComponent picture;
    // Declared after the picture, so the picture it refers to already exists when it is built.
    YawManipulator manipulator{controller, picture};
    std::unique_ptr<WidgetWindow> window;
};

TEST_F(YawTest, ThePictureFillsTwoThirdsOfTheView)
{
    // 260 pixels is about two thirds of 400, centred at (200, 200).
    EXPECT_EQ(picture.getImage().getBounds(), juce::Rectangle<int>(260, 260).withCentre({200, 200}));
    EXPECT_TRUE(picture.getImage().getImage() == loadEmbeddedImage("LeftPanAreaAmbisonicImage.png"));
}

TEST_F(YawTest, CirclingClockwiseTurnsTheYawByTheSweptAngle)
{
    automate(ParameterIds::panner3DYaw, 0.3f);
    // 48 steps make each move sweep 2 pi / 48, that is 7.5 degrees; the first 12 steps make a
    // quarter turn.
    constexpr int steps = 48;
    const auto quarter = juce::MathConstants<float>::halfPi;
    window->press(onCircle(0.0f));
    for (int i = 1; i <= steps / 4; ++i)
        window->dragTo(onCircle(quarter * 4.0f * float(i) / steps));
    EXPECT_NEAR(ranged(ParameterIds::panner3DYaw), 0.3f + quarter, 0.02f);

    for (int i = steps / 4 + 1; i <= steps; ++i)
        window->dragTo(onCircle(quarter * 4.0f * float(i) / steps));
    window->release(onCircle(0.0f));
    // After the full turn, the yaw is back at 0.3 modulo 2 pi.
    EXPECT_NEAR(ranged(ParameterIds::panner3DYaw), 0.3f, 0.02f) << "a full turn wraps back";
    EXPECT_EQ(host.gesturesBegun(ParameterIds::panner3DYaw), 1);
    EXPECT_EQ(host.gesturesEnded(ParameterIds::panner3DYaw), 1);
}

TEST_F(YawTest, CommandClickResetsAndTheWheelTurns)
{
    automate(ParameterIds::panner3DYaw, 1.0f);
    window->click(onCircle(1.0f), command);
    EXPECT_EQ(ranged(ParameterIds::panner3DYaw), 0.0f);
    // A wheel delta of 0.25 upward turns the yaw from 0 to 0.5 radians.
    window->wheel(onCircle(1.0f), 0.25f); // up turns the yaw up
    EXPECT_NEAR(ranged(ParameterIds::panner3DYaw), 0.5f, 1e-5f);
}

TEST_F(PanAreaTest, ADoubleClickOnTheHandleResetsThePosition)
{
    automate(ParameterIds::panner3DX, 1.5f);
    automate(ParameterIds::panner3DY, -2.0f);
    open();
    // Clearing after open() counts only the gestures of the double-click.
    host.clear();
    const auto onHandle = handleCentre().toFloat();
    window->doubleClick(onHandle);
    EXPECT_EQ(ranged(ParameterIds::panner3DX), 0.0f);
    EXPECT_EQ(ranged(ParameterIds::panner3DY), 0.0f);
    EXPECT_EQ(host.gesturesBegun(ParameterIds::panner3DX), host.gesturesEnded(ParameterIds::panner3DX));
}
