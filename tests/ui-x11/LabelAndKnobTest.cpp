// Knobs and value labels in a real window with synthesized mouse, wheel and key events, on the real
// state controller: drag and wheel sensitivities, typing (including bad text), resets, clicks,
// availability and what the host hears.
#include "WidgetFixture.h"
#include "ui/views/widgets/KnobView.h"
#include "ui/views/widgets/ParameterLabelViews.h"
#include "ui/views/widgets/SphericalKnobViews.h"
#include "ui/views/widgets/SphericalLabelViews.h"

#include <cmath>

using namespace brisel;
using namespace vantortest;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Each open() replaces the window, so only the label opened last is on screen; a label opened
// earlier stays alive through the pointer its test holds, but it no longer has a window.
struct LabelTest : WidgetFixture
{
    /** A label in its own window, with its props applied and its text shown. */
    template <typename Label>
    std::unique_ptr<Label> open(const juce::String& paramId = {})
    {
        auto label = std::make_unique<Label>(controller);
        // An empty id is never set, so a label can be opened with no paramId at all, as the
        // spherical labels are and as the test of a missing id needs.
        if (paramId.isNotEmpty())
            label->setProperty("paramId", paramId);
        window = std::make_unique<WidgetWindow>(*label, 120, 40);
        window->paint();
        // Refreshing after the first paint lets a test read the shown text at once, without
        // pumping messages for the label's own update.
        label->refresh();
        return label;
    }

    /** Opens the text editor with a click, types, and closes it with the key. */
    void typeInto(LabelViewBase& label, const juce::String& text, const juce::KeyPress& closeKey)
    {
        // A plain click opens the editor only on an available label, so callers whose parameter
        // needs a stereo input set it before typing.
        window->click(window->centre());
        auto* editor = label.getLabel().getCurrentTextEditor();
        ASSERT_NE(editor, nullptr) << "a click did not open the editor";
        // Selecting everything makes the typed text replace the shown value instead of being added
        // to it.
        editor->selectAll();
        WidgetWindow::type(*editor, text);
        WidgetWindow::pressKey(*editor, closeKey);
        // A failed assertion here only leaves this helper; the test that called it goes on to its
        // own checks.
        ASSERT_FALSE(label.isEditingText());
    }

    std::unique_ptr<WidgetWindow> window;
};
} // namespace

TEST_F(LabelTest, DragAddsHalfTheSensitivityPerPixelRightOrUp)
{
    struct Case
    {
        juce::Point<float> offset;
        juce::ModifierKeys keys;
        float expectedChange;
    };
    // The change is the sum of the rightward and upward moves times 0.5 times 0.025, ten times
    // finer with shift: for (-4, 6) that is (-4 - 6) x 0.5 x 0.025 = -0.125.
    const Case cases[] = {
        {{10, 0}, {}, 0.125f}, // 10 x 0.5 x 0.025
        {{10, 0}, shift, 0.0125f},
        {{0, -10}, {}, 0.125f}, // up counts like right
        {{-4, 6}, {}, -0.125f},
    };
    for (const auto& c : cases)
    {
        // X goes back to 1 and a fresh label is opened for each case, so every expected change is
        // measured from the same start.
        automate(ParameterIds::panner3DX, 1.0f);
        auto label = open<GenericLabelView>(ParameterIds::panner3DX);
        // Clearing after open() means only the gestures of the drag itself are counted.
        host.clear();
        window->drag(window->centre(), window->centre() + c.offset, c.keys);
        EXPECT_NEAR(ranged(ParameterIds::panner3DX), 1.0f + c.expectedChange, 1e-4f) << c.offset.toString();
        EXPECT_EQ(host.gesturesBegun(ParameterIds::panner3DX), 1);
        EXPECT_EQ(host.gesturesEnded(ParameterIds::panner3DX), 1);
        // The release that ends a drag must not count as the click that opens the editor.
        EXPECT_EQ(label->getLabel().getCurrentTextEditor(), nullptr) << "a drag opened the editor";
    }
}

TEST_F(LabelTest, WheelUpRaisesInOneGesturePerEventWhicheverWayTheSystemScrolls)
{
    struct Case
    {
        float deltaY, deltaX;
        bool reversed;
        juce::ModifierKeys keys;
        float expectedChange; // dB; the gain label's wheel sensitivity is 1.2 (0.12 with shift)
    };
    // 0.5 x 1.2 = 0.6 dB and -0.5 x 0.12 = -0.06 dB; a reversed system flips the sign, and a
    // negative sideways delta raises just as a positive vertical one does.
    const Case cases[] = {
        {0.5f, 0.0f, false, {}, 0.6f},       // up raises
        {-0.5f, 0.0f, false, shift, -0.06f}, // down lowers, ten times finer with shift
        {0.5f, 0.0f, true, {}, -0.6f},       // "natural" scrolling: the finger moved down
        {0.0f, -0.5f, false, {}, 0.6f},      // a sideways swipe to the right raises
    };
    auto label = open<GenericLabelView>(ParameterIds::masterGain);
    for (const auto& c : cases)
    {
        // Starting each case at 0 dB makes the expected change the value itself.
        automate(ParameterIds::masterGain, 0.0f);
        host.clear();
        window->wheel(window->centre(), c.deltaY, c.keys, c.reversed, c.deltaX);
        EXPECT_NEAR(ranged(ParameterIds::masterGain), c.expectedChange, 1e-4f)
            << c.deltaY << " " << c.reversed;
        EXPECT_EQ(host.gesturesBegun(ParameterIds::masterGain), 1);
        EXPECT_EQ(host.gesturesEnded(ParameterIds::masterGain), 1);
    }
}

TEST_F(LabelTest, RadianLabelWrapsDraggedAnglesButLimitsTypedOnes)
{
    automate(ParameterIds::panner3DYaw, 3.1f);
    automate(ParameterIds::inputChannelConfig, 1.0f); // stereo: rotation applies
    auto label = open<RadianLabelView>(ParameterIds::panner3DYaw);
    window->drag(window->centre(), window->centre() + juce::Point<float>(10, 0));
    // 3.1 + 10 x 0.5 x 0.06 = 3.4 continues at 3.4 - 2 pi.
    EXPECT_NEAR(ranged(ParameterIds::panner3DYaw), 3.4f - 2.0f * pi, 1e-3f);
    label->refresh();
    // -2.883 radians is about -165.2 degrees, shown in whole degrees.
    EXPECT_EQ(label->getLabel().getText(), "-165");

    // 270 degrees is past the range and is held at 180 degrees (pi); it does not wrap to -90 as a
    // drag would.
    typeInto(*label, "270", juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_NEAR(ranged(ParameterIds::panner3DYaw), pi, 1e-5f);
}

TEST_F(LabelTest, TypedValuesCommitOnReturnAndEscapeAlike)
{
    struct Case
    {
        const char* text;
        juce::KeyPress key;
        float expected;
    };
    // 45 degrees is pi / 4 = 0.785398 and -30 degrees is -pi / 6 = -0.523599.
    const Case cases[] = {
        {"45", juce::KeyPress(juce::KeyPress::returnKey), 0.785398f},
        {"-30", juce::KeyPress(juce::KeyPress::escapeKey), -0.523599f},
    };
    automate(ParameterIds::inputChannelConfig, 1.0f);
    auto label = open<RadianLabelView>(ParameterIds::panner3DPitch);
    for (const auto& c : cases)
    {
        host.clear();
        typeInto(*label, c.text, c.key);
        EXPECT_NEAR(ranged(ParameterIds::panner3DPitch), c.expected, 1e-5f) << c.text;
        EXPECT_EQ(host.gesturesBegun(ParameterIds::panner3DPitch), 1) << c.text;
        EXPECT_EQ(host.gesturesEnded(ParameterIds::panner3DPitch), 1) << c.text;
    }
}

TEST_F(LabelTest, TypingIntoTheSphericalLabelsMovesThePosition)
{
    auto azimuth = open<AzimuthLabelView>();
    // A radius of 2 lets the test show that typing an azimuth keeps the distance; the flush
    // delivers queued updates before the editor opens.
    controller.setRadius(2.0f);
    flushMessageQueue();
    typeInto(*azimuth, "45", juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_NEAR(controller.getAz(), pi / 4.0f, 1e-4f);
    EXPECT_NEAR(controller.getRadius(), 2.0f, 1e-3f);
    // One gesture on each of the three position parameters.
    EXPECT_EQ(host.gesturesBegun(ParameterIds::panner3DX), 1);
    EXPECT_EQ(host.gesturesBegun(ParameterIds::panner3DZ), 1);
    EXPECT_EQ(host.gesturesEnded(ParameterIds::panner3DY), 1);

    // Opening the radius label closes the azimuth label's window, but the azimuth label stays
    // alive.
    auto radius = open<RadiusLabelView>();
    typeInto(*radius, "1.5", juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_NEAR(controller.getRadius(), 1.5f, 1e-3f);
    EXPECT_NEAR(controller.getAz(), pi / 4.0f, 1e-3f);
}

TEST_F(LabelTest, TypedScaleFollowsTheLinks)
{
    automate(ParameterIds::inputChannelConfig, 1.0f);
    automate(ParameterIds::widthHeightLink, 1.0f);
    auto label = open<ScaleLabelView>(ParameterIds::width);
    typeInto(*label, "1.5", juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_NEAR(ranged(ParameterIds::width), 1.5f, 1e-5f);
    EXPECT_NEAR(ranged(ParameterIds::height), 1.5f, 1e-5f);
    // With only width and height linked, depth keeps its value of 1.
    EXPECT_NEAR(ranged(ParameterIds::depth), 1.0f, 1e-5f);
    EXPECT_EQ(host.gesturesBegun(ParameterIds::depth), 1); // the scales' gesture covers all three
}

TEST_F(LabelTest, BadTextLeavesAFiniteValueInRange)
{
    struct Case
    {
        const char* text;
        float expected; // X starts at 1
    };
    const Case cases[] = {
        {"abc", 0.0f},                                                     // not a number reads as 0
        {"1e30", 3.0f}, {"-1e30", -3.0f},                                  // the range limits
        {"nan", 1.0f},  {"inf", 1.0f},    {"-inf", 1.0f}, {"1e999", 1.0f}, // not finite: nothing
    };
    auto label = open<GenericLabelView>(ParameterIds::panner3DX);
    for (const auto& c : cases)
    {
        // X is reset to 1 in each case, because the cases that are held at a limit move it.
        automate(ParameterIds::panner3DX, 1.0f);
        host.clear();
        typeInto(*label, c.text, juce::KeyPress(juce::KeyPress::returnKey));
        EXPECT_FLOAT_EQ(ranged(ParameterIds::panner3DX), c.expected) << c.text;
        // For the non-finite cases neither a value change nor a gesture reaches the host, so this
        // text is dropped before any gesture begins.
        if (c.expected == 1.0f)
        {
            EXPECT_EQ(host.totalValueChanges() + host.totalGesturesBegun(), 0) << c.text;
        }
    }

    // Nor does bad text reach the spherical position.
    auto azimuth = open<AzimuthLabelView>();
    // A radius of 1 makes any change to the distance caused by bad azimuth text show up in the
    // check below.
    controller.setRadius(1.0f);
    for (const auto* text : {"nan", "inf", "1e999"})
    {
        typeInto(*azimuth, text, juce::KeyPress(juce::KeyPress::returnKey));
        EXPECT_TRUE(std::isfinite(controller.getAz())) << text;
        EXPECT_NEAR(controller.getRadius(), 1.0f, 1e-3f) << text;
    }
}

TEST_F(LabelTest, CommandClickResetsWithoutOpeningTheEditor)
{
    automate(ParameterIds::masterGain, -7.0f);
    auto gain = open<GenericLabelView>(ParameterIds::masterGain);
    host.clear();
    // Command-click puts the gain back to 0 dB and does not open the editor.
    window->click(window->centre(), command);
    EXPECT_FLOAT_EQ(ranged(ParameterIds::masterGain), 0.0f);
    EXPECT_EQ(gain->getLabel().getCurrentTextEditor(), nullptr);
    // The reset is inside the click's one gesture.
    EXPECT_EQ(host.gesturesBegun(ParameterIds::masterGain), 1);
    EXPECT_EQ(host.gesturesEnded(ParameterIds::masterGain), 1);

    controller.setPosition({1.0, 2.0, 0.5});
    auto radius = open<RadiusLabelView>();
    window->click(window->centre(), command);
    // Resetting the radius moves the whole position to the origin.
    EXPECT_NEAR(controller.getPosition().length(), 0.0, 1e-5);
}

TEST_F(LabelTest, WhileEditingTheTextStaysAndDraggingIsIgnored)
{
    auto label = open<GenericLabelView>(ParameterIds::panner3DY);
    window->click(window->centre());
    auto* editor = label->getLabel().getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    WidgetWindow::type(*editor, "2");
    // The parameter changes while the editor is open; refresh must not overwrite what is being
    // typed.
    automate(ParameterIds::panner3DY, -1.0f);
    label->refresh();
    EXPECT_EQ(editor->getText().getLastCharacters(1), "2");
    // Dragging while editing leaves the value as it was.
    window->drag(window->centre(), window->centre() + juce::Point<float>(20, 0));
    EXPECT_FLOAT_EQ(ranged(ParameterIds::panner3DY), -1.0f);
}

TEST_F(LabelTest, UnavailableLabelIsGrayAndIgnoresTheMouse)
{
    // A mono input: the scales do not apply.
    auto label = open<ScaleLabelView>(ParameterIds::width);
    // The colour is set after open(), so the window is repainted and the label refreshed before it
    // is read.
    label->setProperty("color", "FF95FF99");
    window->paint();
    label->refresh();
    EXPECT_EQ(label->getLabel().findColour(juce::Label::textColourId), juce::Colour(0xff888888));
    window->drag(window->centre(), window->centre() + juce::Point<float>(30, 0));
    window->click(window->centre());
    // Neither the drag nor the click moves the width from 1 or opens the editor.
    EXPECT_FLOAT_EQ(ranged(ParameterIds::width), 1.0f);
    EXPECT_EQ(label->getLabel().getCurrentTextEditor(), nullptr);

    automate(ParameterIds::inputChannelConfig, 1.0f);
    label->refresh();
    // Once the scales apply, the colour property takes the place of gray.
    EXPECT_EQ(label->getLabel().findColour(juce::Label::textColourId), juce::Colour(0xff95ff99));
}

TEST_F(LabelTest, WithoutParamIdNothingIsShownAndAnEmptyOneIsIgnored)
{
    auto label = open<GenericLabelView>();
    // Pumping gives any asynchronous update a chance to fill in the text; there is none to fill
    // in.
    pumpMessages(100);
    EXPECT_EQ(label->getLabel().getText(), "");
    label->setProperty("paramId", "");
    window->paint();
    pumpMessages(100);
    EXPECT_EQ(label->getLabel().getText(), "");

    label->setProperty("paramId", ParameterIds::masterGain);
    window->paint();
    // A real id shows its value within 2 s, here "0.0dB" for a gain of 0.
    EXPECT_TRUE(pumpMessagesUntil([&] { return label->getLabel().getText() == "0.0dB"; }, 2000));
    label->setProperty("paramId", "");
    window->paint();
    // An empty id set after a real one is ignored, and the label keeps the old one.
    EXPECT_EQ(label->getParamId(), ParameterIds::masterGain);
}

//==============================================================================
namespace
{
struct KnobTest : WidgetFixture
{
    template <typename Knob>
    std::unique_ptr<Knob> open(std::initializer_list<std::pair<const char*, juce::var>> props)
    {
        auto knob = std::make_unique<Knob>(controller);
        for (const auto& [name, value] : props)
            knob->setProperty(name, value);
        window = std::make_unique<WidgetWindow>(*knob, 80, 80);
        window->paint();
        // Calling the timer directly brings the indicator in line with the state without waiting
        // for the timer to fire.
        knob->timerCallback();
        return knob;
    }

    /** The indicator's angle in radians, from its transform. */
    static float angleOf(const KnobView& knob)
    {
        const auto t = knob.getIndicator().getTransform();
        // For a rotation by an angle a, mat00 is cos a and mat10 is sin a, so atan2 returns a.
        return std::atan2(t.mat10, t.mat00);
    }

    std::unique_ptr<WidgetWindow> window;
};
} // namespace

TEST_F(KnobTest, TurnsFromStartToEndWithTheValue)
{
    automate(ParameterIds::masterGain, 12.0f);
    // The start is given as a string and the end as a number; both are read as degrees. A gain of
    // 12 puts the indicator at the end (135) and a gain of -20 puts it at the start (-135).
    auto knob = open<KnobView>({{"paramId", ParameterIds::masterGain}, {"start", "-135"}, {"end", 135}});
    EXPECT_NEAR(angleOf(*knob), juce::degreesToRadians(135.0f), 1e-4f);
    automate(ParameterIds::masterGain, -20.0f);
    knob->timerCallback();
    EXPECT_NEAR(angleOf(*knob), juce::degreesToRadians(-135.0f), 1e-4f);
}

TEST_F(KnobTest, ElevationKnobWithEqualEndsSweepsAFullTurn)
{
    auto knob = open<ElevationKnobView>({{"start", "90"}, {"end", "90"}, {"knobColor", "pink"}});
    controller.setRadius(1.0f);
    controller.setEl(-pi);
    knob->timerCallback();
    const auto atMinusPi = angleOf(*knob);
    controller.setEl(pi);
    knob->timerCallback();
    // Taking the remainder by 2 pi compares angles modulo a full turn: -pi and pi are the ends of
    // one full sweep, so they land on the same angle.
    EXPECT_NEAR(std::remainder(angleOf(*knob) - atMinusPi, 2.0f * pi), 0.0f, 1e-4f);
    controller.setEl(0.0f);
    knob->timerCallback();
    EXPECT_NEAR(std::remainder(angleOf(*knob) - atMinusPi - pi, 2.0f * pi), 0.0f, 1e-4f) << "half a turn";
}

TEST_F(KnobTest, UnavailableKnobIsGrayWhateverItsColour)
{
    auto width = open<KnobView>(
        {{"paramId", ParameterIds::width}, {"knobColor", "green"}, {"start", -135}, {"end", 135}});
    EXPECT_EQ(width->getIndicator().getColorName(), "gray"); // mono input
    automate(ParameterIds::inputChannelConfig, 1.0f);
    width->timerCallback();
    EXPECT_EQ(width->getIndicator().getColorName(), "green");
    // A colour name it does not know leaves the indicator in its last colour.
    width->setProperty("knobColor", "no such colour");
    window->paint();
    width->timerCallback();
    EXPECT_EQ(width->getIndicator().getColorName(), "green");
}
