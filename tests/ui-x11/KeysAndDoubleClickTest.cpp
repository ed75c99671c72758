// Each value widget alone in a real window with synthesized keys and clicks, on the real state
// controller: the arrow, Page, Home and End keys step the focused value in one gesture per press, Enter
// types into a label and Return gives the keys back to it, and a double-click resets in one gesture.
#include "WidgetFixture.h"
#include "ui/views/widgets/DistanceAttPlotView.h"
#include "ui/views/widgets/MasterGainSliderView.h"
#include "ui/views/widgets/ParameterLabelViews.h"
#include "ui/views/widgets/SphericalLabelViews.h"
#include "ui/views/widgets/TranscodingQualitySlider.h"

using namespace brisel;
using namespace vantortest;

namespace
{
using Key = juce::KeyPress;
// One degree in radians, used by the yaw case that steps past 180 degrees.
const float degree = juce::degreesToRadians(1.0f);

struct KeysTest : WidgetFixture
{
    /** The widget alone in a window of this size, painted once (props apply), with keyboard focus on
        `focused` (the widget itself when null). */
    void open(juce::Component& widget, int width, int height, juce::Component* focused = nullptr)
    {
        // The new window is created before the old one is released by the assignment; the tests
        // reset it before opening another widget.
        window = std::make_unique<WidgetWindow>(widget, width, height);
        // The single paint applies the widget's props before focus is given.
        window->paint();
        auto& target = focused != nullptr ? *focused : widget;
        target.grabKeyboardFocus();
        // A failed ASSERT here returns from open only; the calling test keeps running.
        ASSERT_TRUE(target.hasKeyboardFocus(false));
    }

    std::unique_ptr<WidgetWindow> window;
};
} // namespace

TEST_F(KeysTest, EachKeyStepsTheFocusedValueInAGestureOfItsOwn)
{
    automate(ParameterIds::inputChannelConfig, 1.0f);
    automate(ParameterIds::outputChannelConfig, 1.0f); // stereo to stereo: everything applies
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<juce::Component>()> make;
        const juce::String* parameter;
        float start;
        Key key;
        float expected;
    };
    // The null pointer carries only the label's type; the returned maker builds that label on the
    // shared controller and sets its paramId, capturing the id by value.
    auto label = [this](auto* type, const juce::String& id)
    {
        return [this, id, type]
        {
            using Label = std::remove_pointer_t<decltype(type)>;
            auto view = std::make_unique<Label>(controller);
            view->setProperty("paramId", id);
            return std::unique_ptr<juce::Component>(std::move(view));
        };
    };
    // Steps traced from the expected values: up and right add 0.1, shift-down takes off 0.01, Page
    // Down takes off 1, Home goes to -3, and End goes to 12 dB. Yaw up from pi wraps to one degree
    // past -pi, width Page Up goes from 1 to 2, and the order steps from 7 to 6 or goes home to 1.
    const Case cases[] = {
        {"X up", label((GenericLabelView*)nullptr, ParameterIds::panner3DX), &ParameterIds::panner3DX, 1.0f,
         Key(Key::upKey), 1.1f},
        {"X right", label((GenericLabelView*)nullptr, ParameterIds::panner3DX), &ParameterIds::panner3DX,
         1.0f, Key(Key::rightKey), 1.1f},
        {"X shift down", label((GenericLabelView*)nullptr, ParameterIds::panner3DX), &ParameterIds::panner3DX,
         1.0f, Key(Key::downKey, shift, 0), 0.99f},
        {"X page down", label((GenericLabelView*)nullptr, ParameterIds::panner3DX), &ParameterIds::panner3DX,
         1.0f, Key(Key::pageDownKey), 0.0f},
        {"X home", label((GenericLabelView*)nullptr, ParameterIds::panner3DX), &ParameterIds::panner3DX, 1.0f,
         Key(Key::homeKey), -3.0f},
        {"gain end", label((GenericLabelView*)nullptr, ParameterIds::masterGain), &ParameterIds::masterGain,
         0.0f, Key(Key::endKey), 12.0f},
        {"yaw up wraps at 180", label((RadianLabelView*)nullptr, ParameterIds::panner3DYaw),
         &ParameterIds::panner3DYaw, juce::MathConstants<float>::pi, Key(Key::upKey),
         degree - juce::MathConstants<float>::pi},
        {"width page up", label((ScaleLabelView*)nullptr, ParameterIds::width), &ParameterIds::width, 1.0f,
         Key(Key::pageUpKey), 2.0f},
        {"order down", [this] { return std::make_unique<TranscodingQualitySlider>(controller); },
         &ParameterIds::transcodingOrder, 7.0f, Key(Key::downKey), 6.0f},
        {"order home", [this] { return std::make_unique<TranscodingQualitySlider>(controller); },
         &ParameterIds::transcodingOrder, 7.0f, Key(Key::homeKey), 1.0f},
    };
    for (const auto& c : cases)
    {
        automate(*c.parameter, c.start);
        auto widget = c.make();
        open(*widget, 180, 40);
        // The host is cleared after opening, so any writes made while opening are not counted.
        host.clear();
        window->key(c.key);
        EXPECT_NEAR(ranged(*c.parameter), c.expected, 1e-5f) << c.what;
        EXPECT_EQ(host.gesturesBegun(*c.parameter), 1) << c.what;
        EXPECT_EQ(host.gesturesEnded(*c.parameter), 1) << c.what;
        const auto gestures = host.totalGesturesBegun(); // the scales' gesture covers all three
        // A plain letter key must not begin any gesture, on any parameter.
        window->key(Key('a', {}, 'a'));
        EXPECT_EQ(host.totalGesturesBegun(), gestures)
            << c.what << ": a key that moves nothing sends nothing";
        // The window goes before the widget it holds, which is destroyed at the end of the pass.
        window.reset();
    }
}

TEST_F(KeysTest, TheFaderAndThePlotHandlesStepWithTheKeysAsTheyDrag)
{
    MasterGainSliderView fader(controller);
    // Focus goes to the fader's inner slider, not the view, since that is what takes the keys.
    open(fader, 40, 300, &fader.getSlider());
    window->key(Key(Key::pageUpKey));
    window->key(Key(Key::upKey));
    EXPECT_NEAR(ranged(ParameterIds::masterGain), 11.0f, 1e-5f);
    // Two presses make two gestures: Page Up and Up each begin their own.
    EXPECT_EQ(host.gesturesBegun(ParameterIds::masterGain), 2);
    window.reset();

    // The start handle's keys keep the start below the end, as its drag does.
    automate(ParameterIds::distanceGainAttEnd, 3.0f);
    DistanceAttPlotView plot(controller, false);
    open(plot, 195, 100, &plot.getStartHandle());
    window->key(Key(Key::rightKey));
    EXPECT_NEAR(ranged(ParameterIds::distanceGainAttStart), 1.1f, 1e-5f);
    window->key(Key(Key::endKey));
    // End stops the start 0.0001 below the end rather than on it.
    EXPECT_FLOAT_EQ(ranged(ParameterIds::distanceGainAttStart), 3.0f - 0.0001f);
    EXPECT_EQ(host.gesturesBegun(ParameterIds::distanceGainAttStart), 2);
    EXPECT_EQ(host.gesturesEnded(ParameterIds::distanceGainAttStart), 2);
}

TEST_F(KeysTest, EnterTypesIntoALabelAndReturnGivesTheKeysBack)
{
    automate(ParameterIds::panner3DZ, 1.0f);
    GenericLabelView label(controller);
    label.setProperty("paramId", ParameterIds::panner3DZ);
    open(label, 120, 40);
    // Return on the focused label opens its text editor.
    window->key(Key(Key::returnKey));
    auto* editor = label.getLabel().getCurrentTextEditor();
    ASSERT_NE(editor, nullptr) << "Enter opened no editor";
    editor->selectAll();
    WidgetWindow::type(*editor, "-2");
    // Return inside the editor commits -2 and hands focus back to the label, so the Up that
    // follows steps from -2 to -1.9.
    WidgetWindow::pressKey(*editor, Key(Key::returnKey));
    EXPECT_FLOAT_EQ(ranged(ParameterIds::panner3DZ), -2.0f);
    EXPECT_TRUE(label.hasKeyboardFocus(false));
    window->key(Key(Key::upKey));
    EXPECT_NEAR(ranged(ParameterIds::panner3DZ), -1.9f, 1e-5f);
    // One gesture is for the typed value and one for the key step.
    EXPECT_EQ(host.gesturesBegun(ParameterIds::panner3DZ), 2);

    // Opened and closed unchanged, the editor writes nothing: the shown text rounds the value.
    automate(ParameterIds::panner3DZ, 0.123f);
    const auto unrounded = ranged(ParameterIds::panner3DZ);
    // After the refresh the label shows a rounded 0.123; committing that text would change the
    // value.
    label.refresh();
    host.clear();
    window->key(Key(Key::returnKey));
    ASSERT_NE(label.getLabel().getCurrentTextEditor(), nullptr);
    WidgetWindow::pressKey(*label.getLabel().getCurrentTextEditor(), Key(Key::escapeKey));
    // Exact equality is checked, since any write of the shown text would alter the stored value.
    EXPECT_EQ(ranged(ParameterIds::panner3DZ), unrounded);
    EXPECT_EQ(host.totalGesturesBegun(), 0);
}

//==============================================================================
using DoubleClickTest = KeysTest;

TEST_F(DoubleClickTest, ADoubleClickResetsInOneGestureAndClosesTheEditorItsFirstClickOpened)
{
    automate(ParameterIds::panner3DY, 2.0f);
    GenericLabelView label(controller);
    label.setProperty("paramId", ParameterIds::panner3DY);
    open(label, 120, 40);
    label.refresh();
    host.clear();
    // The first click of the pair opens the editor and the second closes it while resetting Y from
    // 2 to 0.
    window->doubleClick(window->centre());
    EXPECT_FALSE(label.isEditingText()) << "the first click opened it, the second closed it";
    EXPECT_FLOAT_EQ(ranged(ParameterIds::panner3DY), 0.0f);
    EXPECT_EQ(host.gesturesBegun(ParameterIds::panner3DY), 1);
    EXPECT_EQ(host.gesturesEnded(ParameterIds::panner3DY), 1);

    // In an editor opened earlier, a double-click selects a word and resets nothing.
    automate(ParameterIds::panner3DY, 2.0f);
    label.refresh();
    // This click opens the editor before the double-click, so the double-click lands inside it.
    window->click(window->centre());
    ASSERT_TRUE(label.isEditingText());
    window->doubleClick(window->centre());
    EXPECT_TRUE(label.isEditingText());
    EXPECT_FLOAT_EQ(ranged(ParameterIds::panner3DY), 2.0f);
}

TEST_F(DoubleClickTest, TheSliderFaderAndPlotHandlesResetToTheirDefaults)
{
    automate(ParameterIds::transcodingOrder, 3.0f);
    TranscodingQualitySlider slider(controller);
    open(slider, 180, 27);
    window->doubleClick(window->centre());
    // The order resets from 3 to 7 in a single gesture.
    EXPECT_EQ(controller.getRangedParameterIntValue(ParameterIds::transcodingOrder), 7);
    EXPECT_EQ(host.gesturesBegun(ParameterIds::transcodingOrder), 1);
    window.reset();

    automate(ParameterIds::masterGain, -6.0f);
    MasterGainSliderView fader(controller);
    open(fader, 40, 300, &fader.getSlider());
    // The slider's timer is ticked by hand, as in findWidgetSpots, before the handle's centre is
    // read.
    fader.getSlider().timerCallback();
    const auto onHandle = fader.getSlider().getHandle().getBounds().getCentre().toFloat();
    window->doubleClick(onHandle);
    EXPECT_FLOAT_EQ(ranged(ParameterIds::masterGain), 0.0f);
    EXPECT_EQ(host.gesturesBegun(ParameterIds::masterGain), 1);
    window.reset();

    automate(ParameterIds::distanceEqGainAttEnd, 9.0f);
    DistanceAttPlotView plot(controller, true);
    open(plot, 195, 100, &plot.getEndHandle());
    const auto onEnd = plot.getEndHandle().getBounds().getCentre().toFloat();
    window->doubleClick(onEnd);
    // The end handle resets from 9 to this default in one gesture; the plot is built with true
    // here, false in the key test.
    EXPECT_NEAR(ranged(ParameterIds::distanceEqGainAttEnd), 5.7157674f, 1e-5f);
    EXPECT_EQ(host.gesturesBegun(ParameterIds::distanceEqGainAttEnd), 1);
}
