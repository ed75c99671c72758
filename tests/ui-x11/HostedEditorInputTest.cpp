// The editor of the built VST3 bundle operated as a person would, with the real X pointer, wheel and
// keyboard: which way the wheel moves values, a notch on the transcoding order, double-click resets,
// presses on the outer rim of the attenuation plot's edge handles, Tab order and the keys on the
// focused control (the host hears one gesture per change), and a press on a 3-D sprite's transparent
// corner.
#include "HostedEditor.h"
#include "ScreenChanges.h"
#include "support/HostRecorder.h"
#include "support/MessageLoop.h"
#include "support/x11/XDisplaySupport.h"
#include "ui/gl/SceneCamera.h"
#include "ui/views/interaction/ReadingOrderTraverser.h"
#include "ui/views/widgets/DistanceAttPlotView.h"
#include "ui/views/widgets/MasterGainSliderView.h"

#include <gtest/gtest.h>

using namespace vantortest;

namespace
{
/** A hosted instance with stereo buses (so every control applies), its editor open in the given layout,
    and what the host hears from the moment the editor shows. */
struct HostedEditorTest : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(hasDisplay()) << "needs an X display (registered under xvfb-run)"; }

    void open(bool advanced)
    {
        plugin = loadBuiltPlugin();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(juce::AudioChannelSet::stereo());
        layout.outputBuses.add(juce::AudioChannelSet::stereo());
        ASSERT_TRUE(plugin->setBusesLayout(layout));
        plugin->prepareToPlay(48000.0, 512);
        setParameterText(*plugin, "InputChannelConfig", "Stereo");
        setParameterText(*plugin, "OutputChannelConfig", "Stereo");
        const auto state = stateWithFlags(*plugin, advanced, false);
        plugin->setStateInformation(state.getData(), int(state.getSize()));
        pumpMessages(100);

        window = openEditorWindow(*plugin);
        ASSERT_NE(window, nullptr);
        const int width = advanced ? 1407 : 1030, height = advanced ? 853 : 658;
        ASSERT_TRUE(pumpMessagesUntil([&] { return hasSize(*window, width, height); }, editorTimeoutMs));
        ASSERT_TRUE(showsInterface(
            saveScreenshot(*window, advanced ? "editor-input-advanced.png" : "editor-input-simple.png")));
        local = std::make_unique<LocalEditorLayout>(advanced, "Stereo");
        host = std::make_unique<HostRecorder>(*plugin);
    }

    void TearDown() override
    {
        host.reset();
        if (window != nullptr)
            closeEditorWindow(window);
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    /** The screen position of a point of the editor. */
    juce::Point<int> onScreen(juce::Point<int> inEditor) const
    {
        return window->getScreenPosition() + inEditor;
    }
    juce::Point<int> centreOf(const juce::String& typeName, const juce::String& paramId = {})
    {
        return onScreen(local->centreOf(local->find(typeName, paramId)));
    }

    /** Sets a value as the host and forgets what the host heard so far. */
    void setByHost(const juce::String& id, const juce::String& text)
    {
        setParameterText(*plugin, id, text);
        pumpMessages(100);
        host->clear();
    }

    float value(const juce::String& id) { return hostedValue(*plugin, id); }

    /** Waits for the host to have heard this many gestures end on the parameter. */
    bool gesturesEnd(const juce::String& id, int count)
    {
        return pumpMessagesUntil([&] { return host->gesturesEnded(id) >= count; }, editorTimeoutMs) &&
               host->gesturesEnded(id) == count;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> window;
    std::unique_ptr<LocalEditorLayout> local;
    std::unique_ptr<HostRecorder> host;
};

/** JUCE's wheel movement for one notch of an X wheel. */
constexpr float notch = 50.0f / 256.0f;
} // namespace

TEST_F(HostedEditorTest, TheWheelRaisesValuesUpAndMovesTheOrderOneStepPerNotch)
{
    open(true);

    // A value label: one notch up raises X by the label's wheel sensitivity, down lowers it again.
    const auto xLabel = centreOf("GenericLabelView", "Panner3D_X");
    wheelWithPointer(xLabel, 1);
    ASSERT_TRUE(gesturesEnd("Panner3D_X", 1));
    EXPECT_NEAR(value("Panner3D_X"), 1.2f * notch, 0.006f);
    EXPECT_EQ(host->gesturesBegun("Panner3D_X"), 1);
    wheelWithPointer(xLabel, -1);
    ASSERT_TRUE(gesturesEnd("Panner3D_X", 2));
    EXPECT_NEAR(value("Panner3D_X"), 0.0f, 0.006f);

    // The fader: up raises the gain, 3 dB per unit.
    auto& fader =
        dynamic_cast<brisel::MasterGainSliderView&>(local->find("MasterGainSliderView")).getSlider();
    wheelWithPointer(onScreen(local->centreOf(fader)), 1);
    ASSERT_TRUE(gesturesEnd("MasterGain", 1));
    EXPECT_NEAR(value("MasterGain"), 3.0f * notch, 0.06f);

    // The transcoding order: a notch is one whole order, either way, in one gesture.
    const auto slider = centreOf("TranscodingQualitySlider");
    wheelWithPointer(slider, -1);
    ASSERT_TRUE(gesturesEnd("TranscodingOrder", 1));
    EXPECT_EQ(value("TranscodingOrder"), 6.0f);
    wheelWithPointer(slider, -2);
    ASSERT_TRUE(gesturesEnd("TranscodingOrder", 3));
    EXPECT_EQ(value("TranscodingOrder"), 4.0f);
    wheelWithPointer(slider, 1);
    ASSERT_TRUE(gesturesEnd("TranscodingOrder", 4));
    EXPECT_EQ(value("TranscodingOrder"), 5.0f);
    EXPECT_EQ(host->gesturesBegun("TranscodingOrder"), 4);
}

TEST_F(HostedEditorTest, ADoubleClickResetsAValueInOneGestureAndLeavesNoTextEditorOpen)
{
    open(true);
    struct Case
    {
        const char* type;
        const char* paramId; // the "paramId" prop that finds the view, if any
        const char* parameter;
        const char* before;
        float afterReset;
    };
    const Case cases[] = {
        {"GenericLabelView", "Panner3D_X", "Panner3D_X", "2", 0.0f},
        {"RadianLabelView", "Panner3D_YAW", "Panner3D_YAW", "1", 0.0f},
        {"TranscodingQualitySlider", "", "TranscodingOrder", "3", 7.0f},
    };
    for (const auto& c : cases)
    {
        setByHost(c.parameter, c.before);
        doubleClickWithPointer(centreOf(c.type, c.paramId));
        ASSERT_TRUE(gesturesEnd(c.parameter, 1)) << c.parameter;
        EXPECT_NEAR(value(c.parameter), c.afterReset, 1e-6f) << c.parameter;
        EXPECT_EQ(host->gesturesBegun(c.parameter), 1) << c.parameter;
        EXPECT_EQ(host->totalGesturesBegun(), 1) << c.parameter;
    }

    // The label's text editor, opened by the first click, closed again: typing goes nowhere.
    pressKey("5");
    pressKey("Tab");
    pumpMessages(200);
    EXPECT_EQ(host->totalValueChanges(), 1) << "only the reset of the order";

    // The fader's handle and a plot handle.
    setByHost("MasterGain", "-6");
    auto& fader =
        dynamic_cast<brisel::MasterGainSliderView&>(local->find("MasterGainSliderView")).getSlider();
    fader.timerCallback();
    doubleClickWithPointer(
        onScreen(local->getEditor().getLocalPoint(&fader, fader.getHandle().getBounds().getCentre())));
    ASSERT_TRUE(gesturesEnd("MasterGain", 1));
    EXPECT_NEAR(value("MasterGain"), 0.0f, 1e-6f);

    auto& plot = dynamic_cast<brisel::DistanceAttPlotView&>(local->find("DistanceGainAttPlotView"));
    doubleClickWithPointer(onScreen(local->centreOf(plot.getStartHandle())));
    setByHost("DistanceGainAttStart", "2");
    doubleClickWithPointer(onScreen(local->centreOf(plot.getStartHandle())) +
                           juce::Point<int>(int(std::round(plot.getPlot().getWidth() / 5.196152f)), 0));
    ASSERT_TRUE(gesturesEnd("DistanceGainAttStart", 1));
    EXPECT_NEAR(value("DistanceGainAttStart"), 1.0f, 1e-6f);
}

TEST_F(HostedEditorTest, APlotHandleOnTheTopOrRightEdgeTakesAPressOnItsOuterRim)
{
    open(true);
    // The default curve puts the start handle on the plot's top edge and the end handle on its right
    // edge; the press lands on the outermost pixels, which once lay outside the plot's view.
    auto& plot = dynamic_cast<brisel::DistanceAttPlotView&>(local->find("DistanceGainAttPlotView"));
    const auto editorBoundsOf = [&](juce::Component& handle)
    { return local->getEditor().getLocalArea(&plot, handle.getBounds()); };
    const auto start = editorBoundsOf(plot.getStartHandle());
    const auto end = editorBoundsOf(plot.getEndHandle());
    const auto startBefore = value("DistanceGainAttStart"), endBefore = value("DistanceGainAttEnd");

    dragWithPointer(onScreen({start.getCentreX(), start.getY()}), {30, 0});
    ASSERT_TRUE(gesturesEnd("DistanceGainAttStart", 1));
    EXPECT_GT(value("DistanceGainAttStart"), startBefore);

    dragWithPointer(onScreen({end.getRight() - 1, end.getCentreY()}), {-30, 0});
    ASSERT_TRUE(gesturesEnd("DistanceGainAttEnd", 1));
    EXPECT_LT(value("DistanceGainAttEnd"), endBefore);
    EXPECT_EQ(host->totalGesturesBegun(), 2);
}

TEST_F(HostedEditorTest, TabWalksTheControlsInReadingOrderAndKeysStepTheFocusedOne)
{
    open(false);
    const auto controls =
        brisel::ReadingOrderTraverser(local->getEditor()).getAllComponents(&local->getEditor());
    const auto xLabel = &local->find("GenericLabelView", "Panner3D_X");
    const auto xIndex = int(std::find(controls.begin(), controls.end(), xLabel) - controls.begin());
    ASSERT_LT(xIndex, int(controls.size()));

    // A press on the background gives the editor the keys; Tab then goes to the first control.
    clickWithPointer(onScreen({4, 4}));
    for (int i = 0; i <= xIndex; ++i)
        pressKey("Tab");

    pressKey("Up");
    ASSERT_TRUE(gesturesEnd("Panner3D_X", 1));
    EXPECT_NEAR(value("Panner3D_X"), 0.1f, 1e-6f);
    saveScreenshot(*window, "editor-keyboard-focus.png");

    // The next control is Y; three presses are three gestures.
    pressKey("Tab");
    for (int i = 0; i < 3; ++i)
        pressKey("Up");
    ASSERT_TRUE(gesturesEnd("Panner3D_Y", 3));
    EXPECT_NEAR(value("Panner3D_Y"), 0.3f, 1e-5f);
    EXPECT_EQ(host->gesturesBegun("Panner3D_Y"), 3);

    // Back to X: Page Down is ten steps, shift makes a step ten times finer, Home and End the ends.
    pressKey("Tab", true);
    const std::pair<const char*, float> keys[] = {{"Page_Down", -0.9f}, {"Home", -3.0f}, {"End", 3.0f}};
    int gestures = 1;
    for (const auto& [key, expected] : keys)
    {
        pressKey(key);
        ASSERT_TRUE(gesturesEnd("Panner3D_X", ++gestures)) << key;
        EXPECT_NEAR(value("Panner3D_X"), expected, 1e-5f) << key;
    }
    pressKey("Down", true);
    ASSERT_TRUE(gesturesEnd("Panner3D_X", ++gestures));
    EXPECT_NEAR(value("Panner3D_X"), 2.99f, 1e-5f);

    // Enter types into the label; Return commits in one gesture and the keys stay on the label.
    pressKey("Return");
    for (const auto* key : {"minus", "1", "period", "5"})
        pressKey(key);
    pressKey("Return");
    ASSERT_TRUE(gesturesEnd("Panner3D_X", ++gestures));
    EXPECT_NEAR(value("Panner3D_X"), -1.5f, 1e-6f);
    pressKey("Up");
    ASSERT_TRUE(gesturesEnd("Panner3D_X", ++gestures));
    EXPECT_NEAR(value("Panner3D_X"), -1.4f, 1e-5f);
    EXPECT_EQ(host->gesturesBegun("Panner3D_X"), gestures);

    // Shift-Tab from the first control wraps to the last, the advanced-mode switch; the space bar
    // presses it.
    for (int i = 0; i < xIndex; ++i)
        pressKey("Tab", true);
    pressKey("Tab", true);
    ASSERT_EQ(controls.back()->getComponentID(), "AdvancedModeSwitch");
    pressKey("space");
    EXPECT_TRUE(pumpMessagesUntil([&] { return hasSize(*window, 1407, 853); }, editorTimeoutMs))
        << window->getWidth() << " x " << window->getHeight();
    EXPECT_EQ(host->totalValueChanges(), host->valueChanges("Panner3D_X") + host->valueChanges("Panner3D_Y"))
        << "no other control moved";
}

TEST_F(HostedEditorTest, APressOnTheTransparentCornerOfASpritePicksNothing)
{
    open(true);
    setByHost("Width", "3"); // the stereo pair far from the handle
    const auto view = local->boundsOf(local->find("RightPanAreaView")) + window->getScreenPosition();
    ASSERT_TRUE(pumpMessagesUntil([&] { return showsInterface(captureScreenArea(view)); }, editorTimeoutMs));
    settledCapture(view);

    // The handle's square sprite, 0.8 wide in the room, holds a disc of radius 0.33: its corners are
    // transparent. Before, the pick found the handle there while the depth read there was the far
    // wall's, and the first drag step threw the group by most of a unit.
    const auto handle = brisel::camera::toGlPoint({0.0, 0.0, 0.0});
    const auto corner = handle + juce::Vector3D<double>(-0.38, 0.38, 0.0);
    const auto at =
        view.getTopLeft() +
        (brisel::camera::toViewFraction(corner) * static_cast<double>(view.getWidth())).roundToInt();
    constexpr int pickFrameMs = 500;
    dragWithPointer(at, {30, 0}, pickFrameMs);
    pumpMessages(200);
    EXPECT_EQ(host->valueChanges("Panner3D_X"), 0);
    EXPECT_EQ(host->valueChanges("Panner3D_Z"), 0);

    // On the disc the handle is picked and follows the pointer.
    const auto inside =
        view.getTopLeft() + (brisel::camera::toViewFraction(handle + juce::Vector3D<double>(-0.2, 0.0, 0.0)) *
                             static_cast<double>(view.getWidth()))
                                .roundToInt();
    dragWithPointer(inside, {30, 0}, pickFrameMs);
    ASSERT_TRUE(gesturesEnd("Panner3D_X", 2));
    EXPECT_GT(value("Panner3D_X"), 0.2f);
    EXPECT_LT(value("Panner3D_X"), 1.0f);
}
