// The 3-D view in a real window on the real state controller and an OpenGL context of its own, set up
// as the editor sets its own: the skin's background swapped at once, a dragged channel kept under the
// pointer, command-click resets.
#include "ui/views/panareas/RightPanAreaView.h"
#include "ScreenChanges.h"
#include "WidgetFixture.h"
#include "shared/ConfigStateProperties.h"
#include "ui/gl/SceneCamera.h"

using namespace brisel;
using namespace vantortest;

namespace
{
constexpr int viewSide = 400;
constexpr int frameTimeoutMs = 10000;

struct ThreeDViewTest : WidgetFixture
{
    ThreeDViewTest() { context.setContinuousRepainting(false); }

    void open()
    {
        view = std::make_unique<RightPanAreaView>(controller, configTree, &context);
        window = std::make_unique<WidgetWindow>(*view, viewSide, viewSide);
        ASSERT_TRUE(waitForFrameAfter(0));
    }

    int frameCount() { return view->getGLComponent().getNumFramesDrawn(); }
    bool waitForFrameAfter(int frames)
    {
        return pumpMessagesUntil([&] { return frameCount() > frames; }, frameTimeoutMs);
    }

    /** Where the view shows a scene point, in its pixels. */
    static juce::Point<float> pixelOf(const juce::Vector3D<double>& scenePoint)
    {
        return (camera::toViewFraction(camera::toGlPoint(scenePoint)) * double(viewSide)).toFloat();
    }

    /** Presses, waits for the frame that picks what is under the press, then drags and releases. */
    void pickAndDrag(juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys keys = {})
    {
        const auto frames = frameCount();
        window->press(from, keys);
        ASSERT_TRUE(waitForFrameAfter(frames));
        window->dragTo(to, keys);
        window->release(to, keys);
    }

    juce::ValueTree configTree{ConfigStateProperties::treeType};
    juce::OpenGLContext context; // outlives the view, as the editor's does
    std::unique_ptr<RightPanAreaView> view;
    std::unique_ptr<WidgetWindow> window;
};

float meanBrightness(const juce::Image& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); y += 4)
        for (int x = 0; x < image.getWidth(); x += 4)
            sum += image.getPixelAt(x, y).getBrightness();
    return float(sum / ((image.getHeight() / 4) * (image.getWidth() / 4)));
}
} // namespace

TEST_F(ThreeDViewTest, SwitchingTheSkinSwapsTheBackgroundAtOnce)
{
    // A counted frame reaches the screen only at the renderer's next buffer swap, which a loaded
    // machine delays: wait for the picture, not for a quiet moment.
    const auto showsWithin = [this](auto brightnessTest)
    {
        return pumpMessagesUntil(
            [&] { return brightnessTest(meanBrightness(captureScreenArea(view->getScreenBounds()))); },
            frameTimeoutMs);
    };
    open();
    EXPECT_TRUE(showsWithin([](float brightness) { return brightness > 0.6f; })) << "light skin";
    configTree.setProperty(ConfigStateProperties::isDark, true, nullptr);
    EXPECT_TRUE(showsWithin([](float brightness) { return brightness < 0.3f; })) << "dark skin";
}

TEST_F(ThreeDViewTest, ADraggedChannelStaysUnderThePointerAndOnlyXAndZMove)
{
    automate(ParameterIds::inputChannelConfig, 1.0f); // stereo
    automate(ParameterIds::width, 3.0f);
    automate(ParameterIds::panner3DY, -1.5f);
    automate(ParameterIds::panner3DZ, 1.0f);
    open(); // polls the state at once
    const auto changesOfY = host.valueChanges(ParameterIds::panner3DY);

    std::vector<juce::Vector3D<double>> positions;
    controller.getSourceGroupPositionListNonRealtime(positions);
    ASSERT_EQ(positions.size(), 2u);
    const auto left = pixelOf(positions[0]);
    const auto to = left + juce::Point<float>(50.0f, -40.0f);
    pickAndDrag(left, to);

    EXPECT_GT(ranged(ParameterIds::panner3DX), 0.5f);
    EXPECT_GT(ranged(ParameterIds::panner3DZ), 1.5f);
    EXPECT_EQ(ranged(ParameterIds::panner3DY), -1.5f);
    EXPECT_EQ(host.valueChanges(ParameterIds::panner3DY), changesOfY);
    EXPECT_EQ(host.gesturesBegun(ParameterIds::panner3DX), 1);
    EXPECT_EQ(host.gesturesEnded(ParameterIds::panner3DZ), 1);

    flushMessageQueue();
    controller.getSourceGroupPositionListNonRealtime(positions);
    const auto landed = pixelOf(positions[0]);
    EXPECT_NEAR(landed.x, to.x, 6.0f);
    EXPECT_NEAR(landed.y, to.y, 6.0f);
}

TEST_F(ThreeDViewTest, CommandClickPutsTheGroupBackAndTheRestOfThePressDoesNothing)
{
    automate(ParameterIds::panner3DX, 1.5f);
    automate(ParameterIds::panner3DZ, 1.0f);
    open();
    const auto changesBefore = host.valueChanges(ParameterIds::panner3DX);
    ASSERT_EQ(host.valueChanges(ParameterIds::panner3DZ), changesBefore);

    const auto handle = pixelOf(controller.getPosition());
    pickAndDrag(handle, handle + juce::Point<float>(40.0f, 0.0f), command);
    EXPECT_EQ(ranged(ParameterIds::panner3DX), 0.0f);
    EXPECT_EQ(ranged(ParameterIds::panner3DZ), 0.0f);
    for (const auto* id : {&ParameterIds::panner3DX, &ParameterIds::panner3DZ})
    {
        EXPECT_EQ(host.valueChanges(*id), changesBefore + 1) << *id << ": the reset only";
        EXPECT_EQ(host.gesturesBegun(*id), host.gesturesEnded(*id)) << *id;
    }
}

TEST_F(ThreeDViewTest, ADoubleClickPutsTheGroupBack)
{
    automate(ParameterIds::panner3DX, 1.5f);
    automate(ParameterIds::panner3DZ, 1.0f);
    open();
    const auto handle = pixelOf(controller.getPosition());
    window->doubleClick(handle);
    EXPECT_EQ(ranged(ParameterIds::panner3DX), 0.0f);
    EXPECT_EQ(ranged(ParameterIds::panner3DZ), 0.0f);
    for (const auto* id : {&ParameterIds::panner3DX, &ParameterIds::panner3DZ})
        EXPECT_EQ(host.gesturesBegun(*id), host.gesturesEnded(*id)) << *id;
}
