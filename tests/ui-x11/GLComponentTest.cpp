// The 3-D view's renderer drawing into a real window through Mesa under Xvfb: every sprite lands where
// the camera puts it, the headphone and the speakers follow the output, an ambisonic input shows its
// turning field, the pick pass tells which sprite is under a press, and a shader that does not compile
// leaves the background and one log line.
#include "ui/gl/GLComponent.h"
#include "ScreenChanges.h"
#include "WidgetWindow.h"
#include "shared/EmbeddedImage.h"
#include "support/DebugLogCapture.h"
#include "support/MessageLoop.h"
#include "support/x11/XDisplaySupport.h"
#include "ui/gl/SceneCamera.h"
#include "ui/gl/ScenePointer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace brisel;
using vantortest::changesWithin;
using Vec = juce::Vector3D<double>;

// The window and the renderer's view are this many pixels square, so a camera view fraction
// becomes pixels by multiplying by it: the room centre, at fraction (0.5, 0.5), lands on pixel
// (200, 200).
constexpr int side = 400;
// Upper bound on each wait for a frame or a screen change; a frame wait that runs out fails its
// expectation.
constexpr int timeoutMs = 10000;

/** The renderer alone on its own context, in a square window, as the 3-D view holds it. */
struct RendererWindow : juce::Component
{
    // By default the real scene shaders run on the host's default context; a test can pass broken
    // shaders or ask for a 3.2 core profile instead.
    explicit RendererWindow(
        GLComponent::ShaderTexts shaders = GLComponent::sceneShaders(),
        juce::OpenGLContext::OpenGLVersion version = juce::OpenGLContext::defaultGLVersion)
        : renderer(&context, std::move(shaders))
    {
        // The version, the renderer and the repaint mode are set before attachTo, because JUCE
        // takes the required version when the context attaches.
        context.setOpenGLVersionRequired(version);
        context.setRenderer(&renderer);
        // With continuous repainting off, frames are drawn only when the renderer asks for one,
        // which lets AFrameIsDrawnOnlyWhenWhatItShowsChanges count frames.
        context.setContinuousRepainting(false);
        context.attachTo(*this);
        addAndMakeVisible(renderer);
        renderer.setBackground(loadEmbeddedImage("RightPanArea_dark.png"));
        renderer.setViewSize(float(side), float(side));
        window = std::make_unique<vantortest::WidgetWindow>(*this, side, side);
    }
    // The window goes before the context is detached, undoing the construction in reverse order.
    ~RendererWindow() override
    {
        window.reset();
        context.detach();
    }

    void resized() override { renderer.setBounds(getLocalBounds()); }

    /** Shows the scene and returns the screen once a frame of it is drawn and on the screen. A frame
        counted as drawn may not have been swapped to the screen yet on a busy machine, so a scene that
        looks different from the last one is awaited until the screen changes. */
    juce::Image show(const GLComponent::Scene& scene, bool looksDifferent = true)
    {
        // The screen and the frame count are taken before setScene, so that both a new frame and a
        // new picture can be told apart from what was shown before.
        const auto area = getScreenBounds();
        const auto before = renderer.getNumFramesDrawn();
        const auto previous = vantortest::captureScreenArea(area);
        renderer.setScene(scene);
        // An equal scene draws no new frame, so waiting for one would only time out; the capture
        // is returned at once.
        if (scene != shown)
        {
            EXPECT_TRUE(vantortest::pumpMessagesUntil([&] { return renderer.getNumFramesDrawn() > before; },
                                                      timeoutMs))
                << "no frame drawn";
            // A caller that expects the same picture passes false, since the screen would never
            // change and this wait would run to its timeout; its result is not checked.
            if (looksDifferent)
                vantortest::pumpMessagesUntil(
                    [&]
                    {
                        const auto now = vantortest::captureScreenArea(area);
                        return changesWithin(previous, now, now.getBounds()).count > 0;
                    },
                    timeoutMs);
        }
        // Kept for the next call's comparison; it starts default-constructed, so the first show
        // always waits for a frame.
        shown = scene;
        return vantortest::settledCapture(area);
    }

    juce::OpenGLContext context;
    GLComponent renderer;
    // The last scene passed to show.
    GLComponent::Scene shown;
    std::unique_ptr<vantortest::WidgetWindow> window;
};

/** Where the camera puts a GL point in the window, in pixels. */
juce::Point<double> pixelOf(const Vec& glPoint)
{
    // The camera gives a fraction of the view on each axis, from 0 to 1, and this scales it to the
    // window's pixels.
    return camera::toViewFraction(glPoint) * double(side);
}

/** The square a sprite of GL half-size covers around a GL point, in pixels. */
juce::Rectangle<int> spriteSquare(const Vec& glPoint, double halfSize)
{
    // The half-width in pixels is measured by projecting a point offset by halfSize along GL x at
    // the same depth, so sprites further from the camera get smaller squares; the same half is
    // used for the height.
    const auto centre = pixelOf(glPoint);
    const auto edge = pixelOf(glPoint + Vec(halfSize, 0.0, 0.0));
    const auto half = edge.x - centre.x;
    // Rounded outwards, so every pixel the sprite may touch lies inside the square.
    return juce::Rectangle<double>(centre.x - half, centre.y - half, 2.0 * half, 2.0 * half)
        .getSmallestIntegerContainer();
}

// Sprites: the 0.4 quad doubled; speakers at 1.3 times; the headphone 2.5 times that.
constexpr double spriteHalfSize = 0.4;
// 0.2 * 1.3 = 0.26 GL units.
constexpr double speakerHalfSize = 0.2 * 1.3;
// 0.26 * 2.5 = 0.65 GL units.
constexpr double headphoneHalfSize = speakerHalfSize * 2.5;

/** A stereo pair with its handle between, at scene points. */
GLComponent::Scene stereoScene(const Vec& left, const Vec& right, SpeakerLayout::ID output)
{
    GLComponent::Scene scene;
    scene.inputLayout = SpeakerLayout::stereo;
    scene.inputSpeakers = {speaker::left, speaker::right};
    scene.outputLayout = output;
    // Ambisonic and binaural outputs get no speaker positions, so only a loudspeaker output draws
    // speakers.
    if (!SpeakerLayout::isAmbisonic(output) && !SpeakerLayout::isBinaural(output))
        scene.outputSpeakerPositions = SpeakerLayout::getInitialSpeakerLayout(output);
    // Room points become GL points; the handle sits at their midpoint, for upperBack at room (0,
    // -1.5, 1.5).
    scene.sourcePositions = {camera::toGlPoint(left), camera::toGlPoint(right)};
    scene.groupPosition = camera::toGlPoint((left + right) * 0.5);
    return scene;
}

// Both scenes have an ambisonic output, so neither draws speakers or a headphone and the only
// sprites are the two sources and the handle, which sit elsewhere in each scene.
const auto upperBack = stereoScene({-1.5, -1.5, 1.5}, {1.5, -1.5, 1.5}, SpeakerLayout::ambisonic1st);
const auto lowerFront = stereoScene({0.5, 2.5, -2.0}, {2.5, 2.5, -2.0}, SpeakerLayout::ambisonic1st);

struct GLComponentTest : ::testing::Test
{
    // An ASSERT in SetUp ends the test before it builds a window when there is no X display.
    void SetUp() override { ASSERT_TRUE(vantortest::hasDisplay()) << "needs an X display (xvfb-run)"; }
};
} // namespace

// Room y = 0 maps to GL z = -2.1, room y = +3 (the front) to -4.2 and y = -3 to 0, so the front
// lies furthest from the camera.
TEST(SceneCamera, TheListenerIsTheRoomsCentreAndTheFrontLiesDeepest)
{
    const auto origin = camera::toGlPoint({0.0, 0.0, 0.0});
    EXPECT_DOUBLE_EQ(origin.x, 0.0);
    EXPECT_DOUBLE_EQ(origin.y, 0.0);
    EXPECT_NEAR(origin.z, -2.1, 1e-6);
    EXPECT_NEAR(camera::toGlPoint({0.0, 3.0, 0.0}).z, -4.2, 1e-6);
    EXPECT_NEAR(camera::toGlPoint({0.0, -3.0, 0.0}).z, 0.0, 1e-6);
    EXPECT_EQ(camera::toViewFraction(origin), juce::Point<double>(0.5, 0.5));

    // Three entries of the projection matrix are pinned to fixed values, so any change to the
    // camera's projection shows up here.
    const auto& p = camera::projectionMatrix().mat;
    EXPECT_NEAR(p[0], 1.9666667, 1e-6);
    EXPECT_NEAR(p[10], -2.6619718, 1e-6);
    EXPECT_NEAR(p[14], -21.605635, 1e-5);
}

/** The context a host gives by default (a compatibility profile on Mesa) and an OpenGL 3.2 core one. */
struct EveryContext : GLComponentTest, ::testing::WithParamInterface<juce::OpenGLContext::OpenGLVersion>
{
};

// Each EveryContext test runs once per listed context version.
INSTANTIATE_TEST_SUITE_P(GLComponentTest, EveryContext,
                         ::testing::Values(juce::OpenGLContext::defaultGLVersion,
                                           juce::OpenGLContext::openGL3_2));

TEST_P(EveryContext, EverySpriteLandsWhereTheCameraPutsIt)
{
    RendererWindow window(GLComponent::sceneShaders(), GetParam());
    // The back scene is shown first and then the front scene, so both frames exist for the
    // comparison below.
    const auto back = window.show(upperBack);
    const auto front = window.show(lowerFront);
    vantortest::saveTestPng(back, "gl-sprites.png");

    for (const auto* scene : {&upperBack, &lowerFront})
    {
        // Three sprites per scene: the two sources and the handle.
        std::vector<Vec> sprites = scene->sourcePositions;
        sprites.push_back(scene->groupPosition);
        for (const auto& sprite : sprites)
        {
            const auto square = spriteSquare(sprite, spriteHalfSize);
            // Pixels that differ between the two frames inside this sprite's square, that is,
            // where the back scene's sprite went away or the front scene's appeared.
            const auto changes = changesWithin(back, front, square);
            const auto expected = pixelOf(sprite);
            // The sprites are discs with a glow ring: most of the square, centred on the point.
            EXPECT_GT(changes.count, square.getWidth() * square.getHeight() / 3)
                << sprite.x << ", " << sprite.y;
            // The changed pixels' centre must lie within 1.5 pixels of the projected point.
            EXPECT_NEAR(changes.centre.x, expected.x, 1.5) << sprite.x << ", " << sprite.y;
            EXPECT_NEAR(changes.centre.y, expected.y, 1.5) << sprite.x << ", " << sprite.y;
        }
    }
}

TEST_F(GLComponentTest, AFrameIsDrawnOnlyWhenWhatItShowsChanges)
{
    RendererWindow window;
    window.show(upperBack);
    // Counted once the first scene is on screen.
    const auto frames = window.renderer.getNumFramesDrawn();
    // The same scene again; 300 ms gives any redraw time to happen before the count is checked.
    window.renderer.setScene(upperBack);
    vantortest::pumpMessages(300);
    EXPECT_EQ(window.renderer.getNumFramesDrawn(), frames)
        << "the same scene again, or nothing, draws nothing";

    // A new background has to draw a frame even though the scene is unchanged.
    window.renderer.setBackground(loadEmbeddedImage("RightPanArea_light.png"));
    EXPECT_TRUE(vantortest::pumpMessagesUntil([&] { return window.renderer.getNumFramesDrawn() > frames; },
                                              timeoutMs))
        << "a new background is drawn at once";
}

TEST_F(GLComponentTest, TheHeadphoneAndTheSpeakersFollowTheOutputAndAnAmbisonicOutputHasNone)
{
    RendererWindow window;
    const auto none = window.show(upperBack);

    auto binaural = upperBack;
    binaural.outputLayout = SpeakerLayout::binaural;
    const auto headphone = window.show(binaural);
    // The headphone is expected at the centre's x, 0.25 up in GL y, halfway into the scene's
    // depth.
    const auto headphoneArea = spriteSquare({0.0, 0.25, -camera::sceneDepth / 2.0}, headphoneHalfSize);
    const auto all = juce::Rectangle<int>(side, side);
    const auto headphoneChanges = changesWithin(none, headphone, headphoneArea);
    // Only a tenth of the square is required, since the headphone does not fill its square.
    EXPECT_GT(headphoneChanges.count, headphoneArea.getWidth() * headphoneArea.getHeight() / 10);
    // The count inside the square equals the count over the whole window, so every changed pixel
    // lies in the headphone's square.
    EXPECT_EQ(changesWithin(none, headphone, all).count, headphoneChanges.count) << "nothing else changed";
    EXPECT_NEAR(headphoneChanges.centre.x, side / 2.0, 1.5) << "the headphone is centred";

    auto direct = upperBack;
    direct.outputLayout = SpeakerLayout::binauralHrtf;
    // False, because the same picture is expected and a wait for a screen change would only time
    // out.
    EXPECT_EQ(changesWithin(headphone, window.show(direct, false), all).count, 0)
        << "the direct headphone output shows the same headphone";

    auto stereo = upperBack;
    stereo.outputLayout = SpeakerLayout::stereo;
    // Set by hand, since this copy of upperBack was built with an ambisonic output and so has no
    // speaker positions.
    stereo.outputSpeakerPositions = SpeakerLayout::getInitialSpeakerLayout(SpeakerLayout::stereo);
    const auto speakers = window.show(stereo);
    int inSquares = 0;
    for (const auto& direction : stereo.outputSpeakerPositions)
    {
        // Each speaker is expected at its direction's GL point scaled by 1.15.
        const auto square = spriteSquare(camera::toGlPoint(direction) * 1.15, speakerHalfSize);
        const auto changes = changesWithin(none, speakers, square);
        EXPECT_GT(changes.count, square.getWidth() * square.getHeight() / 4);
        inSquares += changes.count;
    }
    // The squares' counts add up to the whole window's count, so nothing outside them changed;
    // this holds only while the two squares do not overlap.
    EXPECT_EQ(changesWithin(none, speakers, all).count, inSquares) << "nothing but the two speakers changed";
}

TEST_F(GLComponentTest, AnAmbisonicInputShowsItsFieldTurnedByTheAngles)
{
    RendererWindow window;
    const auto sources = window.show(upperBack);

    auto field = upperBack;
    // Only the input layout changes, so the difference from sources is the field replacing the
    // sources.
    field.inputLayout = SpeakerLayout::ambisonic1st;
    const auto still = window.show(field);
    field.ambisonicYaw = -1.0f;
    const auto turned = window.show(field);
    vantortest::saveTestPng(turned, "gl-ambisonic.png");

    // Counts pixels whose green and blue both exceed red by more than 50, which is how the field's
    // colour is recognised.
    const auto teal = [](const juce::Image& image)
    {
        int count = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const auto c = image.getPixelAt(x, y);
                count += c.getGreen() > c.getRed() + 50 && c.getBlue() > c.getRed() + 50;
            }
        return count;
    };
    EXPECT_EQ(teal(sources), 0);
    // More than 1/50 of the window, 3200 of its 160000 pixels.
    EXPECT_GT(teal(still), side * side / 50);
    // More than 1/200 of the window, 800 pixels, must change when the yaw turns the field.
    EXPECT_GT(changesWithin(still, turned, {side, side}).count, side * side / 200) << "the field turns";

    // The sources, their handle and their shadows are gone.
    for (const auto& sprite : upperBack.sourcePositions)
        EXPECT_GT(changesWithin(sources, still, spriteSquare(sprite, spriteHalfSize)).count, 0);
}

TEST_F(GLComponentTest, APressPicksTheSpriteUnderItOneFrameLater)
{
    RendererWindow window;
    window.show(upperBack);

    struct Case
    {
        juce::Point<double> at;
        int picked;
    };
    // Source 0, source 1, the handle, and a point at the top centre, 20 pixels down, over empty
    // background.
    const Case cases[] = {{pixelOf(upperBack.sourcePositions[0]), 0},
                          {pixelOf(upperBack.sourcePositions[1]), 1},
                          {pixelOf(upperBack.groupPosition), pointer::handlePicked},
                          {{side * 0.5, side * 0.05}, pointer::nothingPicked}};
    for (const auto& c : cases)
    {
        // The pick is known only from the frame drawn after the press, so one frame is awaited
        // before it is read.
        const auto before = window.renderer.getNumFramesDrawn();
        window.window->press(c.at.toFloat());
        ASSERT_TRUE(vantortest::pumpMessagesUntil(
            [&] { return window.renderer.getNumFramesDrawn() > before; }, timeoutMs));
        EXPECT_EQ(window.renderer.getPickedObject(), c.picked) << c.at.x << ", " << c.at.y;
        window.window->release(c.at.toFloat());
        // A release clears the pick straight away, with no frame in between.
        EXPECT_EQ(window.renderer.getPickedObject(), pointer::nothingPicked);
    }
}

TEST_F(GLComponentTest, DragsReportTheGroupPositionOnlyAfterASpriteWasPicked)
{
    RendererWindow window;
    window.show(upperBack);
    // Every drag callback's vector and hit flag, in the order they came.
    std::vector<std::pair<juce::Vector3D<double>, bool>> drags;
    window.renderer.onMouseDrag = [&](const juce::MouseEvent&, const juce::Vector3D<double>& v, bool hit)
    { drags.emplace_back(v, hit); };

    // Empty background: nothing to move.
    const juce::Point<float> empty{side * 0.5f, side * 0.05f};
    window.window->press(empty);
    // Gives the pick frame time to be drawn before the drag.
    vantortest::pumpMessages(100);
    window.window->dragTo(empty + juce::Point<float>(30.0f, 0.0f));
    window.window->release(empty + juce::Point<float>(30.0f, 0.0f));
    // A press on empty background leads to no drag callback at all.
    EXPECT_TRUE(drags.empty());

    // The handle, dragged 40 pixels right: the group moves right, its height stays.
    const auto handle = pixelOf(upperBack.groupPosition).toFloat();
    // As in the pick test, the drag starts only after the pick frame has been drawn.
    const auto before = window.renderer.getNumFramesDrawn();
    window.window->press(handle);
    ASSERT_TRUE(vantortest::pumpMessagesUntil([&] { return window.renderer.getNumFramesDrawn() > before; },
                                              timeoutMs));
    window.window->dragTo(handle + juce::Point<float>(40.0f, 0.0f));
    window.window->release(handle + juce::Point<float>(40.0f, 0.0f));
    ASSERT_FALSE(drags.empty());
    EXPECT_TRUE(drags.back().second) << "hit";
    const auto& v = drags.back().first;
    // After 40 pixels to the right the reported x has grown by more than 0.5.
    EXPECT_GT(v.x, 0.5);
    EXPECT_EQ(v.y, 0.0);
    // z is compared with the first drag report, so it stays the same through the whole drag.
    EXPECT_NEAR(v.z, drags.front().first.z, 1e-6) << "a horizontal drag keeps the height";
}

TEST_F(GLComponentTest, AShaderThatFailsLeavesTheBackgroundAndOneLogLine)
{
    vantortest::DebugLogCapture log;
    auto shaders = GLComponent::sceneShaders();
    // A fragment shader that cannot compile.
    shaders.fragment = "void main() { this is not GLSL }";
    RendererWindow window(shaders);

    const auto first = window.show(upperBack);
    // False, because only the background is drawn and the screen will not change.
    const auto second = window.show(lowerFront, false);
    EXPECT_EQ(changesWithin(first, second, {side, side}).count, 0) << "no sprite is drawn";
    const auto centre = first.getPixelAt(side / 2, side / 2);
    // A black centre would mean nothing was drawn at all.
    EXPECT_NE(centre.getARGB(), juce::Colours::black.getARGB()) << "the background is drawn";

    const auto text = juce::String(log.text());
    // Exactly one log line over two frames, so the failure is logged once and not on every frame.
    EXPECT_EQ(juce::StringArray::fromLines(text.trim()).size(), 1) << text;
    EXPECT_TRUE(text.contains("shaders failed")) << text;
}
