// The value widgets as the real editor builds them for the real processor, headless: selectors and
// the host's buses, automation followed without writing back, the curve link, the combo-box props,
// and an editor destroyed while automation is still arriving.
#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "shared/ConfigStateProperties.h"
#include "shared/ParameterIds.h"
#include "support/HostRecorder.h"
#include "support/MessageLoop.h"
#include "ui/views/widgets/ChannelConfigSelect.h"
#include "ui/views/widgets/ComboBoxView.h"
#include "ui/views/widgets/DistanceAttSelectView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace brisel;
using AudioChannelSet = juce::AudioChannelSet;

namespace
{
// A layout with exactly one input bus and one output bus.
juce::AudioProcessor::BusesLayout makeLayout(const AudioChannelSet& input, const AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(input);
    layout.outputBuses.add(output);
    return layout;
}

// Finds the ranged parameter by ID; an unknown ID throws with its name, so the test fails with a
// message instead of crashing.
juce::RangedAudioParameter& parameter(juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p);
            ranged != nullptr && ranged->paramID == id)
            return *ranged;
    throw std::runtime_error("no parameter " + id.toStdString());
}

// Sets the value through the parameter's text mapping and notifies the host, as a host or user
// change would.
void setText(juce::AudioProcessor& processor, const juce::String& id, const juce::String& text)
{
    auto& p = parameter(processor, id);
    p.setValueNotifyingHost(p.getValueForText(text));
}

// Unlike the searches in the other files, this one also tests the root and needs both a component
// ID equal to typeName and a matching dynamic type.
template <typename View>
View* findView(juce::Component& root, const juce::String& typeName)
{
    if (root.getComponentID() == typeName)
        if (auto* view = dynamic_cast<View*>(&root))
            return view;
    for (auto* child : root.getChildren())
        if (auto* found = findView<View>(*child, typeName))
            return found;
    return nullptr;
}

// Item texts by index, in menu order, so a list comparison also checks the order.
juce::StringArray itemsOf(juce::ComboBox& box)
{
    juce::StringArray items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add(box.getItemText(i));
    return items;
}

void paint(juce::Component& c)
{
    // jmax keeps the image at least 1 by 1, so a component with no size can still be painted.
    juce::Image image(juce::Image::ARGB, juce::jmax(1, c.getWidth()), juce::jmax(1, c.getHeight()), true);
    juce::Graphics g(image);
    c.paintEntireComponent(g, false);
}

struct EditorWidgets : ::testing::Test
{
    /** Opens the editor (advanced layout) and lets the widgets' first notifications run. */
    void open()
    {
        // The advanced flag is set before the editor exists, so it is built in the advanced
        // layout; the flush lets the widgets' first queued updates run.
        processor->getConfigState().setProperty(ConfigStateProperties::isAdvanced, true, nullptr);
        editor.reset(processor->createEditor());
        vantortest::flushMessageQueue();
    }

    juce::ComboBox& box(const juce::String& typeName)
    {
        auto* view = findView<ComboBoxView>(*editor, typeName);
        if (view == nullptr)
            throw std::runtime_error("no " + typeName.toStdString());
        return view->getComboBox();
    }

    void TearDown() override
    {
        // The editor goes first and the processor last, since both the editor and the recorder
        // refer to the processor.
        editor.reset();
        recorder.reset();
        processor.reset();
    }

    // The processor sits behind a pointer so TearDown can choose the order of destruction; the
    // recorder attaches to it when the fixture is built.
    std::unique_ptr<VantorAudioProcessor> processor = std::make_unique<VantorAudioProcessor>();
    std::unique_ptr<vantortest::HostRecorder> recorder =
        std::make_unique<vantortest::HostRecorder>(*processor);
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace

TEST_F(EditorWidgets, SelectorsListWhatTheBusesCarryAndMoveTheLayoutIntoIt)
{
    ASSERT_TRUE(processor->setBusesLayout(makeLayout(AudioChannelSet::mono(), AudioChannelSet::stereo())));
    setText(*processor, ParameterIds::inputChannelConfig, "Stereo");
    // The recorder is cleared after setup, so only what opening the editor does is counted.
    recorder->clear();
    open();

    EXPECT_EQ(itemsOf(box("InputChannelConfigSelect")), juce::StringArray({"Mono"}));
    EXPECT_EQ(parameter(*processor, ParameterIds::inputChannelConfig).getCurrentValueAsText(), "Mono");
    // Moving the input into the only layout the mono bus carries is one complete gesture: one
    // begin and one end.
    EXPECT_EQ(recorder->gesturesBegun(ParameterIds::inputChannelConfig), 1);
    EXPECT_EQ(recorder->gesturesEnded(ParameterIds::inputChannelConfig), 1);
    EXPECT_EQ(itemsOf(box("OutputChannelConfigSelect")),
              juce::StringArray({"Mono", "Stereo", "Binaural(HPL)", "Binaural(HRTF)"}));
    EXPECT_EQ(box("OutputChannelConfigSelect").getText(), "Binaural(HPL)");

    // A new bus layout from the host lists again.
    ASSERT_TRUE(processor->setBusesLayout(makeLayout(AudioChannelSet::stereo(), AudioChannelSet::mono())));
    // Flushed twice, so an update posted while the first batch runs is also delivered before the
    // checks.
    vantortest::flushMessageQueue();
    vantortest::flushMessageQueue();
    EXPECT_EQ(itemsOf(box("InputChannelConfigSelect")), juce::StringArray({"Mono", "Stereo"}));
    EXPECT_EQ(itemsOf(box("OutputChannelConfigSelect")), juce::StringArray({"Mono"}));
    // Only Mono fits the mono output bus, so the output parameter moves to it.
    EXPECT_EQ(parameter(*processor, ParameterIds::outputChannelConfig).getCurrentValueAsText(), "Mono");
}

TEST_F(EditorWidgets, OpeningTheEditorTellsTheHostNothingWhenTheLayoutsFit)
{
    ASSERT_TRUE(processor->setBusesLayout(makeLayout(AudioChannelSet::stereo(), AudioChannelSet::stereo())));
    vantortest::flushMessageQueue();
    recorder->clear();
    open();
    // Pumps for a while after opening, so a late asynchronous write would also be counted.
    vantortest::pumpMessages(100);
    EXPECT_EQ(recorder->totalGesturesBegun(), 0);
    EXPECT_EQ(recorder->totalValueChanges(), 0);
    // Both selectors show the current parameter values, Mono and Cosine, without writing anything
    // to the host.
    EXPECT_EQ(box("InputChannelConfigSelect").getText(), "Mono");
    EXPECT_EQ(box("DistanceGainAttSelectView").getText(), "Cosine");
}

TEST_F(EditorWidgets, ABusWithoutChannelsShowsNoInputAndWritesNothing)
{
    // Only the stand-alone application (a process with an application class) accepts a bus without
    // channels.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    const bool applied =
        processor->setBusesLayout(makeLayout(AudioChannelSet::disabled(), AudioChannelSet::stereo()));
    // The application hook is cleared right after the layout call, so the process counts as
    // stand-alone only for that call.
    juce::JUCEApplicationBase::createInstance = nullptr;
    ASSERT_TRUE(applied);
    vantortest::flushMessageQueue();
    recorder->clear();
    open();

    auto& input = box("InputChannelConfigSelect");
    EXPECT_EQ(input.getNumItems(), 0);
    // With no items, the box shows its placeholder text and has no selection.
    EXPECT_EQ(input.getTextWhenNothingSelected(), "No Input");
    EXPECT_EQ(input.getSelectedId(), 0);
    EXPECT_EQ(recorder->gesturesBegun(ParameterIds::inputChannelConfig), 0);
    EXPECT_EQ(recorder->valueChanges(ParameterIds::inputChannelConfig), 0);
}

TEST_F(EditorWidgets, AutomationMovesTheSelectorsWithoutAGestureOrAWriteBack)
{
    open();
    recorder->clear();
    // As a host automates: from another thread.
    std::thread automation(
        [this]
        {
            setText(*processor, ParameterIds::outputChannelConfig, "Stereo");
            setText(*processor, ParameterIds::distanceEqGainAttCurve, "Off");
        });
    // The thread is joined before the flushes, so both changes are posted before their updates are
    // delivered.
    automation.join();
    vantortest::flushMessageQueue();
    vantortest::flushMessageQueue();

    EXPECT_EQ(box("OutputChannelConfigSelect").getText(), "Stereo");
    EXPECT_EQ(box("DistanceEqGainAttSelectView").getText(), "Off");
    EXPECT_EQ(recorder->totalGesturesBegun(), 0);
    // One value change each, the one the thread made: the selectors follow it without writing
    // back.
    EXPECT_EQ(recorder->valueChanges(ParameterIds::outputChannelConfig), 1);
    EXPECT_EQ(recorder->valueChanges(ParameterIds::distanceEqGainAttCurve), 1);
}

TEST_F(EditorWidgets, ChoosingACurveSetsBothWhileTheyAreLinked)
{
    open();
    auto& gain = box("DistanceGainAttSelectView");
    EXPECT_EQ(itemsOf(gain), juce::StringArray({"Off", "Linear", "Cosine"}));
    // Ids are one-based positions in the list, so 3 is "Cosine".
    EXPECT_EQ(gain.getSelectedId(), 3);

    gain.setSelectedId(1); // as the menu chooses: notified asynchronously
    vantortest::flushMessageQueue();
    EXPECT_EQ(parameter(*processor, ParameterIds::distanceGainAttCurve).getCurrentValueAsText(), "Off");
    // While unlinked, the EQ curve keeps Cosine.
    EXPECT_EQ(parameter(*processor, ParameterIds::distanceEqGainAttCurve).getCurrentValueAsText(), "Cosine");

    setText(*processor, ParameterIds::distanceAttLink, "On");
    recorder->clear();
    // The link is switched on through the parameter, and the recorder is cleared before the
    // choice, so only the choice's writes are counted.
    gain.setSelectedId(2);
    vantortest::flushMessageQueue();
    EXPECT_EQ(parameter(*processor, ParameterIds::distanceGainAttCurve).getCurrentValueAsText(), "Linear");
    EXPECT_EQ(parameter(*processor, ParameterIds::distanceEqGainAttCurve).getCurrentValueAsText(), "Linear");
    // The chosen curve gets one gesture; the gestures on the linked EQ curve are not checked.
    EXPECT_EQ(recorder->gesturesBegun(ParameterIds::distanceGainAttCurve), 1);
    EXPECT_EQ(recorder->gesturesEnded(ParameterIds::distanceGainAttCurve), 1);
    // A further flush lets the EQ selector follow its parameter before its text is read.
    vantortest::flushMessageQueue();
    EXPECT_EQ(box("DistanceEqGainAttSelectView").getText(), "Linear");
}

TEST_F(EditorWidgets, EditorDestroyedDuringAutomationLeavesNothingBehind)
{
    open();
    recorder.reset(); // it counts on the calling thread
    std::atomic<bool> running{true};
    std::thread automation(
        [&]
        {
            // Cycles every parameter through seven steps from 0 to 1 until told to stop.
            for (int i = 0; running; ++i)
                for (auto* p : processor->getParameters())
                    p->setValueNotifyingHost(static_cast<float>(i % 7) / 6.0f);
        });
    vantortest::pumpMessages(50);
    editor.reset(); // while changes keep arriving and their updates are queued
    // Updates that were queued for the destroyed widgets are still delivered and must do nothing.
    vantortest::pumpMessages(50);
    running = false;
    automation.join();
    // After the join, one more flush delivers whatever updates remain, before a new editor opens.
    vantortest::flushMessageQueue();

    // The processor carries on: a new editor shows the automated state.
    setText(*processor, ParameterIds::outputChannelConfig, "Mono");
    open();
    EXPECT_EQ(box("OutputChannelConfigSelect").getText(), "Mono");
}

TEST(ComboBoxProps, OptionsRenameExistingItemsAndAnyNoArrowRemovesTheArrow)
{
    ComboBoxView view;
    view.setSize(100, 20);
    juce::Array<juce::var> options;
    // Value 1 appears twice; the later label "First" renames item 1 rather than adding a third
    // item.
    for (const auto& [value, label] : {std::pair<int, const char*>{1, "One"}, {2, "Two"}, {1, "First"}})
    {
        auto option = juce::DynamicObject::Ptr(new juce::DynamicObject());
        option->setProperty("value", value);
        option->setProperty("label", label);
        options.add(juce::var(option.get()));
    }
    view.setProperty("options", options);
    // Even false: the property being present at all installs the arrowless look and feel.
    view.setProperty("no-arrow", false);
    view.setProperty("outline-color", "ff102030");
    // Painted before the checks, so props applied at paint time are in place by then.
    paint(view);

    EXPECT_EQ(itemsOf(view.getComboBox()), juce::StringArray({"First", "Two"}));
    EXPECT_NE(dynamic_cast<LookAndFeelNoArrow*>(&view.getComboBox().getLookAndFeel()), nullptr);
    EXPECT_EQ(view.getComboBox().findColour(juce::ComboBox::outlineColourId), juce::Colour(0xff102030));
}
