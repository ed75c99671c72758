// The controls of the real editor (the plug-in's own editor on the real processor) in a real window:
// the order Tab walks them in, what screen readers and tooltips say of each, the drag cursor over what
// can be dragged, the focus ring in both skins, and images with at least twice the pixels they are
// shown at, so the editor stays sharp at twice its size; and two editors open at once, one closed.
#include "HostedEditor.h"
#include "ScreenChanges.h"
#include "plugin/EditorLookAndFeel.h"
#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "shared/ConfigStateProperties.h"
#include "shared/EmbeddedImage.h"
#include "shared/ParameterIds.h"
#include "support/MessageLoop.h"
#include "support/x11/XDisplaySupport.h"
#include "ui/gl/AtlasTiles.h"
#include "ui/gl/SceneCamera.h"
#include "ui/kit/View.h"
#include "ui/views/interaction/ReadingOrderTraverser.h"
#include "ui/views/panareas/LeftPanAreaView.h"
#include "ui/views/widgets/DistanceAttPlotView.h"
#include "ui/views/widgets/MasterGainSliderView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace brisel;
using namespace vantortest;

namespace
{
/** The processor's editor in a desktop window. */
struct EditorControlsTest : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(hasDisplay()) << "needs an X display (registered under xvfb-run)"; }

    void open(bool advanced, bool dark = false)
    {
        editor.reset();
        processor.getConfigState().setProperty(ConfigStateProperties::isAdvanced, advanced, nullptr);
        processor.getConfigState().setProperty(ConfigStateProperties::isDark, dark, nullptr);
        editor.reset(dynamic_cast<VantorAudioProcessorEditor*>(processor.createEditor()));
        ASSERT_NE(editor, nullptr);
        editor->addToDesktop(0);
        editor->setVisible(true);
        ASSERT_TRUE(pumpMessagesUntil([&] { return editor->isShowing(); }, 5000));
        // The widgets apply their props when they paint and poll their values at 30 Hz.
        editor->createComponentSnapshot(editor->getLocalBounds());
        pumpMessages(100);
    }

    void TearDown() override
    {
        if (editor != nullptr)
            editor->removeFromDesktop();
        editor.reset();
        flushMessageQueue();
    }

    /** Sets a parameter as host automation would, then lets the views hear of it. */
    void set(const juce::String& id, float rangedValue)
    {
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p);
                ranged != nullptr && ranged->paramID == id)
                ranged->setValueNotifyingHost(ranged->convertTo0to1(rangedValue));
        flushMessageQueue();
        pumpMessages(100);
    }

    std::vector<juce::Component*> controls()
    {
        return ReadingOrderTraverser(*editor).getAllComponents(editor.get());
    }

    /** The control's script type (its own or its view's) and its title: "GenericLabelView X". */
    static juce::String nameOf(const juce::Component& control)
    {
        auto* c = &control;
        while (c->getComponentID().isEmpty() && c->getParentComponent() != nullptr)
            c = c->getParentComponent();
        return c->getComponentID() + " " + control.getTitle();
    }

    juce::Component* find(const std::function<bool(juce::Component&)>& matches,
                          juce::Component* from = nullptr)
    {
        auto& root = from != nullptr ? *from : static_cast<juce::Component&>(*editor);
        if (matches(root))
            return &root;
        for (auto* child : root.getChildren())
            if (auto* found = find(matches, child))
                return found;
        return nullptr;
    }

    juce::Component& control(const juce::String& name)
    {
        for (auto* c : controls())
            if (nameOf(*c) == name)
                return *c;
        throw std::runtime_error("no control " + name.toStdString());
    }

    VantorAudioProcessor processor;
    std::unique_ptr<VantorAudioProcessorEditor> editor;
};

std::vector<std::string> names(const std::vector<juce::Component*>& controls)
{
    std::vector<std::string> result;
    for (auto* c : controls)
    {
        auto* named = c;
        while (named->getComponentID().isEmpty() && named->getParentComponent() != nullptr)
            named = named->getParentComponent();
        result.push_back((named->getComponentID() + " " + c->getTitle()).toStdString());
    }
    return result;
}
} // namespace

TEST_F(EditorControlsTest, TabWalksEveryControlInReadingOrderInBothLayouts)
{
    const std::vector<std::string> mainPanel{"InputChannelConfigSelect Input Channel Config",
                                             "HelpButton Help",
                                             "MasterGainSliderView Master Gain",
                                             "GenericLabelView Master Gain",
                                             "OutputChannelConfigSelect Output Channel Config",
                                             "HeadResponsesView Head-related responses",
                                             "AzimuthLabelView Azimuth",
                                             "ElevationLabelView Elevation",
                                             "RadiusLabelView Distance",
                                             "GenericLabelView X",
                                             "GenericLabelView Y",
                                             "GenericLabelView Z",
                                             "AdvancedModeSwitch Advanced mode"};
    open(false);
    EXPECT_THAT(names(controls()), ::testing::ElementsAreArray(mainPanel));

    auto advanced = mainPanel;
    for (const auto* name :
         {"RadianLabelView Yaw", "RadianLabelView Pitch", "RadianLabelView Roll", "ScaleLabelView Width",
          "ScaleLinkSwitch Depth Width Link", "ScaleLabelView Depth", "ScaleLinkSwitch Width Height Link",
          "ScaleLinkSwitch Height Depth Link", "ScaleLabelView Height", "DarkModeSwitch Dark skin",
          "TranscodingQualitySlider Transcoding Ambisonic Order", "GenericLabelView Density",
          "DistanceGainAttSelectView Gain Attenuation Curve",
          "DistanceGainAttPlotView Gain Attenuation Start", "DistanceGainAttPlotView Gain Attenuation End",
          "DistanceAttLinkSwitch Distance Attenuation Link",
          "DistanceEqGainAttSelectView EQ Attenuation Curve",
          "DistanceEqGainAttPlotView EQ Attenuation Start", "DistanceEqGainAttPlotView EQ Attenuation End",
          "headTrackingOn Head tracking", "headTrackingPort Head tracker port", "headTrackingInvertYaw Invert yaw",
          "headTrackingInvertPitch Invert pitch", "headTrackingInvertRoll Invert roll"})
        advanced.push_back(name);
    open(true);
    EXPECT_THAT(names(controls()), ::testing::ElementsAreArray(advanced));
}

TEST_F(EditorControlsTest, EveryControlTellsScreenReadersAndTooltipsItsNameAndValueWithUnit)
{
    set(ParameterIds::inputChannelConfig, 1.0f); // stereo to stereo: every control applies
    set(ParameterIds::outputChannelConfig, 1.0f);
    set(ParameterIds::panner3DX, 1.0f); // 90 degrees to the right, one metre away
    set(ParameterIds::masterGain, -3.0f);
    set(ParameterIds::panner3DYaw, 0.5f);
    set(ParameterIds::distanceGainAttStart, 1.5f);
    open(true);

    struct Case
    {
        const char* control;
        const char* value;
    };
    const Case cases[] = {
        {"AzimuthLabelView Azimuth", "90 degrees"},
        {"ElevationLabelView Elevation", "0 degrees"},
        {"RadiusLabelView Distance", "1.00 m"},
        {"GenericLabelView X", "1.00 m"},
        {"MasterGainSliderView Master Gain", "-3.0 dB"},
        {"GenericLabelView Master Gain", "-3.0 dB"},
        {"RadianLabelView Yaw", "29 degrees"},
        {"ScaleLabelView Width", "1.0"},
        {"GenericLabelView Density", "0.0"},
        {"TranscodingQualitySlider Transcoding Ambisonic Order", "7"},
        {"DistanceGainAttPlotView Gain Attenuation Start", "1.50 m"},
        {"ScaleLinkSwitch Width Height Link", "off"},
        {"DarkModeSwitch Dark skin", "off"},
        {"InputChannelConfigSelect Input Channel Config", "Stereo"},
    };
    for (const auto& c : cases)
    {
        auto& control = this->control(c.control);
        auto* handler = control.getAccessibilityHandler();
        ASSERT_NE(handler, nullptr) << c.control;
        EXPECT_EQ(handler->getTitle(), control.getTitle()) << c.control;
        ASSERT_NE(handler->getValueInterface(), nullptr) << c.control;
        EXPECT_EQ(handler->getValueInterface()->getCurrentValueAsString(), c.value) << c.control;
    }

    // The tooltip the pointer finds over each control (over its inner label or image too) holds its
    // name and value, and for what can be reset, how.
    juce::TooltipWindow* tooltips = nullptr;
    find([&](juce::Component& c) { return (tooltips = dynamic_cast<juce::TooltipWindow*>(&c)) != nullptr; });
    ASSERT_NE(tooltips, nullptr);
    for (const auto& c : cases)
    {
        auto& control = this->control(c.control);
        auto* underPointer =
            editor->getComponentAt(editor->getLocalPoint(&control, control.getLocalBounds().getCentre()));
        ASSERT_NE(underPointer, nullptr) << c.control;
        const auto tip = tooltips->getTipFor(*underPointer);
        EXPECT_TRUE(tip.startsWith(control.getTitle() + ": " + c.value)) << c.control << ": " << tip;
        const juce::String name(c.control);
        const bool resettable = !name.contains("Switch") && !name.contains("Select");
        EXPECT_EQ(tip.contains("Double-click or Ctrl-click to reset"), resettable)
            << c.control << ": " << tip;
    }
    // Every control in the Tab order has a title and a tooltip.
    for (auto* control : controls())
    {
        EXPECT_TRUE(control->getTitle().isNotEmpty()) << nameOf(*control);
        EXPECT_TRUE(tooltips->getTipFor(*control).isNotEmpty()) << nameOf(*control);
    }
}

TEST_F(EditorControlsTest, WhatCanBeDraggedShowsADragCursor)
{
    open(true);
    const auto viewOf = [this](const char* type)
    { return find([type](juce::Component& c) { return c.getComponentID() == type; }); };
    auto* fader = dynamic_cast<MasterGainSliderView*>(viewOf("MasterGainSliderView"));
    auto* plot = dynamic_cast<DistanceAttPlotView*>(viewOf("DistanceGainAttPlotView"));
    auto* topView = dynamic_cast<LeftPanAreaView*>(viewOf("LeftPanAreaView"));
    ASSERT_TRUE(fader != nullptr && plot != nullptr && topView != nullptr &&
                topView->getSourceLayer() != nullptr);
    fader->getSlider().timerCallback();
    topView->timerCallback();
    // The middle of each part that can be dragged.
    const std::pair<const char*, juce::Component*> draggable[] = {
        {"azimuth label", viewOf("AzimuthLabelView")},
        {"value label", viewOf("GenericLabelView")},
        {"yaw label", viewOf("RadianLabelView")},
        {"scale label", viewOf("ScaleLabelView")},
        {"transcoding slider", viewOf("TranscodingQualitySlider")},
        {"fader handle", &const_cast<HandleComponent&>(fader->getSlider().getHandle())},
        {"plot handle", &plot->getStartHandle()},
        {"top view handle", &topView->getSourceLayer()->getHandle()},
        {"top view source", &topView->getSourceLayer()->getSource(0)},
        {"3-D view", viewOf("RightPanAreaView")},
    };
    for (const auto& [what, part] : draggable)
    {
        ASSERT_NE(part, nullptr) << what;
        // The part's own child under its middle (a label's text, an image) inherits the cursor.
        auto* under = part->getComponentAt(part->getLocalBounds().getCentre());
        ASSERT_NE(under, nullptr) << what;
        const auto cursor = under->getLookAndFeel().getMouseCursorFor(*under);
        EXPECT_NE(cursor, juce::MouseCursor(juce::MouseCursor::NormalCursor)) << what;
        EXPECT_NE(cursor, juce::MouseCursor(juce::MouseCursor::PointingHandCursor))
            << what << ": that is a button's";
    }
    // Switches and buttons show the pointing hand over all of their area.
    for (const auto* type : {"ScaleLinkSwitch", "DarkModeSwitch", "AdvancedModeSwitch", "HelpButton"})
    {
        auto* view = viewOf(type);
        ASSERT_NE(view, nullptr) << type;
        auto* under = editor->getComponentAt(editor->getLocalPoint(view, view->getLocalBounds().getCentre()));
        EXPECT_EQ(under->getLookAndFeel().getMouseCursorFor(*under),
                  juce::MouseCursor(juce::MouseCursor::PointingHandCursor))
            << type;
    }
}

namespace
{
/** Pixels whose brightness differs by more than a third of the range between the two pictures. */
int clearlyChangedPixels(const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (std::abs(a.getPixelAt(x, y).getPerceivedBrightness() -
                         b.getPixelAt(x, y).getPerceivedBrightness()) > 0.33f)
                ++count;
    return count;
}

/** A left-button press and release at a point of the component's window, as its peer gets them. */
void clickInWindow(juce::Component& window, juce::Point<float> at)
{
    auto* peer = window.getPeer();
    const auto time = juce::Time::currentTimeMillis();
    for (const auto mods : {juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys()})
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, mods,
                               juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, time);
    juce::ModifierKeys::currentModifiers = {};
}
} // namespace

TEST_F(EditorControlsTest, AKeyShowsTheFocusRingOnBothSkinsAndAPressHidesIt)
{
    for (const bool dark : {false, true})
    {
        open(false, dark);
        for (const auto* name : {"GenericLabelView X", "OutputChannelConfigSelect Output Channel Config",
                                 "AdvancedModeSwitch Advanced mode", "MasterGainSliderView Master Gain"})
        {
            auto& control = this->control(name);
            const auto area = editor->getLocalArea(&control, control.getLocalBounds());
            const auto before = editor->createComponentSnapshot(area);
            control.grabKeyboardFocus();
            ASSERT_TRUE(control.hasKeyboardFocus(false)) << name;
            editor->keyStateChanged(true); // a key went down
            const auto ringed = editor->createComponentSnapshot(area);
            // The ring runs round the control's edge; most of its length stands out from the skin.
            EXPECT_GT(clearlyChangedPixels(before, ringed), area.getWidth() + area.getHeight())
                << name << (dark ? ", dark" : ", light");
            if (juce::String(name) == "GenericLabelView X")
                saveTestPng(editor->createComponentSnapshot(area.expanded(area.getWidth(), area.getHeight())),
                            dark ? "focus-ring-dark.png" : "focus-ring-light.png");
        }

        // A press on the fader gives it the focus without a ring, until a key is used.
        auto& fader = control("MasterGainSliderView Master Gain");
        const auto area = editor->getLocalArea(&fader, fader.getLocalBounds());
        editor->grabKeyboardFocus();
        const auto unfocused = editor->createComponentSnapshot(area);
        clickInWindow(*editor, area.getCentre().toFloat().withY(float(area.getBottom()) - 2.0f));
        ASSERT_TRUE(fader.hasKeyboardFocus(false));
        EXPECT_FALSE(editor->isNavigatingByKeyboard());
        EXPECT_EQ(clearlyChangedPixels(unfocused, editor->createComponentSnapshot(area)), 0);
        editor->keyStateChanged(true);
        EXPECT_GT(clearlyChangedPixels(unfocused, editor->createComponentSnapshot(area)), area.getHeight());
    }
}

TEST_F(EditorControlsTest, EveryImageHasTwiceThePixelsItIsShownWith)
{
    set(ParameterIds::inputChannelConfig, 1.0f);
    set(ParameterIds::outputChannelConfig, 1.0f); // stereo speakers in the top view
    for (const bool advanced : {false, true})
    {
        open(advanced);
        int checked = 0;
        std::function<void(juce::Component&)> visit = [&](juce::Component& c)
        {
            if (auto* image = dynamic_cast<juce::ImageComponent*>(&c);
                image != nullptr && image->isShowing() && image->getImage().isValid())
            {
                const auto shown = image->getImagePlacement().appliedTo(
                    image->getImage().getBounds().toFloat(), image->getLocalBounds().toFloat());
                const auto* view = &c;
                while (view->getComponentID().isEmpty() && view->getParentComponent() != nullptr)
                    view = view->getParentComponent();
                EXPECT_GE(float(image->getImage().getWidth()), 2.0f * shown.getWidth() - 1.0f)
                    << view->getComponentID() << " " << shown.toString();
                EXPECT_GE(float(image->getImage().getHeight()), 2.0f * shown.getHeight() - 1.0f)
                    << view->getComponentID() << " " << shown.toString();
                ++checked;
            }
            for (auto* child : c.getChildren())
                visit(*child);
        };
        visit(*editor);
        // Knob pointers, slider and fader handles, link symbols, plot handles, icons, help, logo.
        EXPECT_GT(checked, advanced ? 25 : 10);

        // The skins and the 3-D view's sprites: a sprite (0.8 wide in the room) is largest at the
        // back wall, nearest the camera.
        const std::array<const char*, 2> skins{advanced ? "SkinLightAdvanced.png" : "SkinLight.png",
                                               advanced ? "SkinDarkAdvanced.png" : "SkinDark.png"};
        for (const auto* skin : skins)
        {
            const auto image = loadEmbeddedImage(skin);
            EXPECT_GE(image.getWidth(), 2 * editor->getWidth()) << skin;
            EXPECT_GE(image.getHeight(), 2 * editor->getHeight()) << skin;
        }
        auto* threeD = find([](juce::Component& c) { return c.getComponentID() == "RightPanAreaView"; });
        ASSERT_NE(threeD, nullptr);
        const auto sprite =
            (camera::toViewFraction({0.4, 0.0, 0.0}) - camera::toViewFraction({-0.4, 0.0, 0.0})).x *
            threeD->getWidth();
        EXPECT_GE(atlas::tilePixels, 2.0 * sprite - 1.0);
    }
}

TEST(TwoEditors, ClosingOneLeavesTheOtherItsLookAndTypeface)
{
    ASSERT_TRUE(hasDisplay()) << "needs an X display (registered under xvfb-run)";
    // The editors' colours (the tooltip's and every popup's that has no look of its own) and the
    // embedded typeface, read where a window of the surviving editor gets them.
    const auto lookOf = [](juce::Component& editor)
    {
        auto& look = editor.getLookAndFeel();
        return std::make_tuple(look.findColour(juce::TooltipWindow::backgroundColourId).getARGB(),
                               look.findColour(juce::PopupMenu::backgroundColourId).getARGB(),
                               look.getTypefaceForFont(juce::Font(14.0f))->getName());
    };

    for (const bool closeTheFirst : {true, false})
    {
        VantorAudioProcessor first, second;
        std::unique_ptr<juce::AudioProcessorEditor> firstEditor(first.createEditor());
        std::unique_ptr<juce::AudioProcessorEditor> secondEditor(second.createEditor());
        for (auto* editor : {firstEditor.get(), secondEditor.get()})
        {
            editor->addToDesktop(0);
            editor->setVisible(true);
        }
        const auto look = lookOf(*secondEditor);
        EXPECT_EQ(std::get<2>(look), "Roboto");

        auto& closed = closeTheFirst ? firstEditor : secondEditor;
        auto& open = closeTheFirst ? secondEditor : firstEditor;
        // Closed as a host closes it: the editor deleted while it is still on the desktop.
        closeEditorWindow(closed);
        EXPECT_EQ(lookOf(*open), look) << (closeTheFirst ? "first" : "second") << " closed";

        closeEditorWindow(open);
    }
    // With the last editor closed, the process's default look is JUCE's own again.
    EXPECT_EQ(dynamic_cast<EditorLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
