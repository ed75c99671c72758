// The real embedded interface script in the real editor, headless: element tree, layout bounds, the
// about toggle, configuration events, native methods and script failures.
#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "shared/ConfigStateProperties.h"
#include "shared/EmbeddedResources.h"
#include "support/MessageLoop.h"
#include "ui/views/registries/NativeViewTypes.h"

#include <gtest/gtest.h>

#include <regex>

using namespace brisel;

namespace
{
// The script's element name of a kit view; other components (a widget's own parts) are not elements.
juce::String elementName(const juce::Component& c)
{
    // The name is the component ID. nativeNames removes every "View", which is the ID the kit's
    // plain containers carry.
    return c.getComponentID();
}

// Depth-first, parent before children. A child that is not a blueprint::View is skipped together
// with its whole subtree, so a widget's inner components never appear.
void collectNames(const juce::Component& c, juce::StringArray& names)
{
    for (auto* child : c.getChildren())
    {
        if (dynamic_cast<const blueprint::View*>(child) == nullptr)
            continue;
        names.add(elementName(*child));
        collectNames(*child, names);
    }
}

// The root itself is not listed, only its descendants.
juce::StringArray elementNames(const juce::Component& root)
{
    juce::StringArray names;
    collectNames(root, names);
    return names;
}

// Native elements only, in tree order.
juce::StringArray nativeNames(const juce::Component& root)
{
    auto names = elementNames(root);
    // StringArray::removeString drops every matching entry, so all the containers go and the
    // native elements keep their tree order.
    names.removeString("View");
    return names;
}

// Follows child indices from the given component down; an empty path returns the component itself.
// An index past the end at any level gives nullptr instead of a component.
juce::Component* childAt(juce::Component& from, std::initializer_list<int> path)
{
    auto* c = &from;
    for (int index : path)
    {
        if (c == nullptr || index >= c->getNumChildComponents())
            return nullptr;
        c = c->getChildComponent(index);
    }
    return c;
}

// An unreachable path gives an empty rectangle, which then fails any expectation with a non-zero
// size. getLocalArea converts the child's own bounds into root coordinates.
juce::Rectangle<int> boundsInRoot(juce::Component& root, std::initializer_list<int> path)
{
    auto* c = childAt(root, path);
    return c == nullptr ? juce::Rectangle<int>() : root.getLocalArea(c, c->getLocalBounds());
}

// Unlike collectNames, this also searches below components that are not views. It returns the
// first view, in depth-first order, whose properties contain the name, or nullptr.
blueprint::View* findViewWithProperty(juce::Component& c, const juce::Identifier& name)
{
    for (auto* child : c.getChildren())
    {
        if (auto* view = dynamic_cast<blueprint::View*>(child);
            view != nullptr && view->getProperties().contains(name))
            return view;
        if (auto* found = findViewWithProperty(*child, name))
            return found;
    }
    return nullptr;
}

// Expectations are fractions of the editor size and so are fractional; each edge may be off by up
// to one pixel of rounding.
void expectNear(juce::Rectangle<int> actual, juce::Rectangle<float> expected, const char* what)
{
    EXPECT_NEAR(actual.getX(), expected.getX(), 1.0f) << what;
    EXPECT_NEAR(actual.getY(), expected.getY(), 1.0f) << what;
    EXPECT_NEAR(actual.getWidth(), expected.getWidth(), 1.0f) << what;
    EXPECT_NEAR(actual.getHeight(), expected.getHeight(), 1.0f) << what;
}

// Compared entry by entry, so both the order and the repeated entries count: GenericLabelView
// appears four times.
const juce::StringArray simpleNatives{"BackgroundImageView",
                                      "InputLevelMeterView",
                                      "InputChannelConfigSelect",
                                      "LeftPanAreaView",
                                      "ProductLogo",
                                      "RightPanAreaView",
                                      "HelpButton",
                                      "MasterGainSliderView",
                                      "OutputLevelMeterView",
                                      "GenericLabelView",
                                      "OutputChannelConfigSelect",
                                      "HeadResponsesView",
                                      "AzimuthKnobView",
                                      "AzimuthLabelView",
                                      "ElevationKnobView",
                                      "ElevationLabelView",
                                      "RadiusKnobView",
                                      "RadiusLabelView",
                                      "GenericLabelView",
                                      "GenericLabelView",
                                      "GenericLabelView",
                                      "AdvancedModeSwitch"};

// The advanced test appends these after the simple list, so in tree order the advanced elements
// follow every simple one.
const juce::StringArray advancedExtras{"KnobView",
                                       "RadianLabelView",
                                       "KnobView",
                                       "RadianLabelView",
                                       "KnobView",
                                       "RadianLabelView",
                                       "KnobView",
                                       "ScaleLabelView",
                                       "ScaleLinkSwitch",
                                       "KnobView",
                                       "ScaleLabelView",
                                       "ScaleLinkSwitch",
                                       "ScaleLinkSwitch",
                                       "KnobView",
                                       "ScaleLabelView",
                                       "DarkModeSwitch",
                                       "TranscodingQualitySlider",
                                       "KnobView",
                                       "GenericLabelView",
                                       "DistanceGainAttSelectView",
                                       "DistanceGainAttPlotView",
                                       "DistanceAttLinkSwitch",
                                       "DistanceEqGainAttSelectView",
                                       "DistanceEqGainAttPlotView",
                                       "HeadTrackingView"};

// Each test gets a fresh processor. The editor exists only after open(), and TearDown destroys it
// while the processor is still alive.
struct EditorFixture : ::testing::Test
{
    VantorAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    // The fixture owns the editor that createEditor returns. The reference cast throws
    // std::bad_cast if the editor is of another type.
    VantorAudioProcessorEditor& open()
    {
        editor.reset(processor.createEditor());
        return dynamic_cast<VantorAudioProcessorEditor&>(*editor);
    }

    // open() must have been called first, since this dereferences the editor.
    blueprint::ReactApplicationRoot& root()
    {
        return dynamic_cast<VantorAudioProcessorEditor&>(*editor).getScriptRoot();
    }

    // Records what the script receives from now on, by wrapping the script's event entry point.
    void spyOnEvents()
    {
        // Replaces the script's dispatchEvent with a wrapper that records its arguments joined by
        // ':' and then forwards them unchanged. For example, ("CONFIG_STATE_CHANGE", "isDark",
        // true) is recorded as CONFIG_STATE_CHANGE:isDark:true. Only events sent after this call
        // are recorded.
        root().getEngine().evaluate("var events = []; var deliver = __BlueprintNative__.dispatchEvent;"
                                    "__BlueprintNative__.dispatchEvent = function () {"
                                    "  var args = Array.prototype.slice.call(arguments);"
                                    "  events.push(args.join(':'));"
                                    "  return deliver.apply(this, args); };");
    }

    // Recorded events in arrival order, separated by single spaces; empty if none arrived.
    juce::String events() { return root().getEngine().evaluate("events.join(' ')").toString(); }

    void TearDown() override { editor.reset(); }
};
} // namespace

using EditorScript = EditorFixture;

TEST_F(EditorScript, RegistersEveryNativeViewTypeAndTheScriptWrapsEachOne)
{
    juce::StringArray listed;
    for (const auto* name : nativeViewTypeNames)
        listed.add(name);
    // A case-sensitive sort. The registered names are compared as one joined string, so they must
    // come back in the same order.
    listed.sort(false);

    open();
    auto registered = root().getViewManager().getViewTypeNames();
    // StringArray::removeString drops every "View" entry, so only the native view types are
    // compared.
    registered.removeString("View"); // the kit's own container
    EXPECT_EQ(registered.joinIntoString(" "), listed.joinIntoString(" "));
    EXPECT_FALSE(root().isShowingError());

    // The script's wrappers, one `nativeView('Name')` each: a name on one side only is an element the
    // script cannot create, or a view it can never reach.
    const auto script = juce::File(VANTOR_SOURCE_DIR)
                            .getChildFile("src/ui/script/components/NativeViews.js")
                            .loadFileAsString()
                            .toStdString();
    // Captures the word characters between nativeView(' and '): nativeView('KnobView') yields
    // KnobView. Other quoting or spacing is not matched.
    const std::regex wrapper(R"(nativeView\('(\w+)'\))");
    juce::StringArray wrapped;
    for (std::sregex_iterator it(script.begin(), script.end(), wrapper), end; it != end; ++it)
        wrapped.add((*it)[1].str());
    wrapped.sort(false);
    // ModalView is dropped only here, after the registry comparison has already included it.
    listed.removeString("ModalView"); // offered to scripts, unused by the interface
    EXPECT_EQ(wrapped.joinIntoString(" "), listed.joinIntoString(" "));
}

TEST_F(EditorScript, SimpleLayoutHasTheMainPanelOnly)
{
    auto& e = open();
    // These are assertions because every bound below is derived from 1030 × 658.
    ASSERT_EQ(e.getWidth(), 1030);
    ASSERT_EQ(e.getHeight(), 658);
    EXPECT_EQ(nativeNames(root()), simpleNatives);

    // root > app > [background, fill > column > main panel > [top row > 4 columns, bottom row]]
    expectNear(boundsInRoot(root(), {0}), {0, 0, 1030, 658}, "app");
    // The main panel is 0.92 of the height, about 605.4 pixels.
    expectNear(boundsInRoot(root(), {0, 1, 0, 0}), {0, 0, 1030, 658 * 0.92f}, "main panel");
    // The top row is 0.73 of the main panel, about 441.9 pixels; the bottom row gets the rest,
    // about 163.5.
    const float topHeight = 658 * 0.92f * 0.73f;
    // Each pair is {x, width} as fractions of 1030; the widths sum to 1, so the second column
    // starts at 154.5 and is 360.5 wide.
    const float columns[][2] = {{0, 0.15f}, {0.15f, 0.35f}, {0.5f, 0.35f}, {0.85f, 0.15f}};
    for (int i = 0; i < 4; ++i)
        expectNear(boundsInRoot(root(), {0, 1, 0, 0, 0, i}),
                   {1030 * columns[i][0], 0, 1030 * columns[i][1], topHeight}, "top row column");
    expectNear(boundsInRoot(root(), {0, 1, 0, 0, 1}), {0, topHeight, 1030, 658 * 0.92f - topHeight},
               "bottom row");
    // The pan area is square: 95.5 % of its column.
    const auto panArea = boundsInRoot(root(), {0, 1, 0, 0, 0, 1, 0});
    // 360.5 × 0.955 is about 344.3 pixels, in both width and height.
    EXPECT_NEAR(panArea.getWidth(), 360.5f * 0.955f, 1.0f);
    EXPECT_NEAR(panArea.getHeight(), panArea.getWidth(), 1.0f);
}

TEST_F(EditorScript, AdvancedModeResizesAndAddsThePanels)
{
    auto& e = open();
    // The resize is checked right after setting the flag, with no message pumping, so the editor
    // must follow the flag at once.
    processor.getConfigState().setProperty(ConfigStateProperties::isAdvanced, true, nullptr);
    ASSERT_EQ(e.getWidth(), 1407);
    ASSERT_EQ(e.getHeight(), 853);

    auto expected = simpleNatives;
    expected.addArray(advancedExtras);
    EXPECT_EQ(nativeNames(root()), expected);

    // 1407 × 0.7322 is about 1030.2, the simple layout's whole width.
    expectNear(boundsInRoot(root(), {0, 1, 0}), {0, 0, 1407 * 0.7322f, 853}, "left column");
    expectNear(boundsInRoot(root(), {0, 1, 0, 0}), {0, 0, 1407 * 0.7322f, 853 * 0.7095f}, "main panel");
    expectNear(boundsInRoot(root(), {0, 1, 0, 1}), {0, 853 * 0.7095f, 1407 * 0.7322f, 853 * 0.2905f},
               "rotation and scale panel");
    // 0.7322 + 0.2678 = 1, so the attenuation panel fills the rest of the width.
    expectNear(boundsInRoot(root(), {0, 1, 1}), {1407 * 0.7322f, 0, 1407 * 0.2678f, 853},
               "attenuation panel");
    // Above the left column, in the band between its top row and the position panel.
    expectNear(boundsInRoot(root(), {0, 2}), {1407 * 0.068f, 853 * 0.488f, 1407 * 0.539f, 853 * 0.09f},
               "head-tracking panel");

    // Clearing the flag must bring back both the simple size and exactly the simple element list.
    processor.getConfigState().setProperty(ConfigStateProperties::isAdvanced, false, nullptr);
    EXPECT_EQ(e.getWidth(), 1030);
    EXPECT_EQ(e.getHeight(), 658);
    EXPECT_EQ(nativeNames(root()), simpleNatives);
}

TEST_F(EditorScript, DarkModeLeavesTheTreeAlone)
{
    open();
    const auto before = elementNames(root());
    processor.getConfigState().setProperty(ConfigStateProperties::isDark, true, nullptr);
    // This compares the full element list, containers included, so not even a layout wrapper may
    // change.
    EXPECT_EQ(elementNames(root()), before);
}

TEST_F(EditorScript, LogoTogglesTheAboutScreen)
{
    open();
    // The test relies on the logo being the first view, depth-first, that has an onMouseDown
    // property.
    auto* logo = findViewWithProperty(root(), "onMouseDown");
    ASSERT_NE(logo, nullptr);

    logo->invokeCallback("onMouseDown", {});
    auto names = nativeNames(root());
    EXPECT_FALSE(names.contains("LeftPanAreaView"));
    // The about background takes the pan area's place in tree order.
    EXPECT_EQ(names.indexOf("AboutBGView"), simpleNatives.indexOf("LeftPanAreaView"));
    // The five names must appear consecutively, starting at the about background.
    EXPECT_EQ(names.joinIntoString(",").indexOf(
                  "AboutBGView,AboutTextView,AboutTextView,ProductLogo,RightPanAreaView"),
              names.joinIntoString(",").indexOf("AboutBGView"));

    // The logo view survives the toggle: the same callback flips back.
    logo = findViewWithProperty(root(), "onMouseDown");
    ASSERT_NE(logo, nullptr);
    logo->invokeCallback("onMouseDown", {});
    EXPECT_EQ(nativeNames(root()), simpleNatives);
}

TEST_F(EditorScript, OpeningSendsTheFlagsThenTheVersion)
{
    // The flag is set before the editor exists, so the advanced size must come from the initial
    // state and not from a change event.
    processor.getConfigState().setProperty(ConfigStateProperties::isAdvanced, true, nullptr);
    auto& e = open();
    EXPECT_EQ(e.getWidth(), 1407);
    EXPECT_EQ(e.getHeight(), 853);
    EXPECT_TRUE(nativeNames(root()).contains("TranscodingQualitySlider"));

    // Evaluate the same bundle again with a spy between the script and the editor's after-hook.
    const auto script = getEmbeddedResource("main.js");
    juce::TemporaryFile bundle(".js");
    ASSERT_TRUE(bundle.getFile().replaceWithData(script.data, script.size));
    // The original hook is captured by value, so the wrapper can call it after installing the spy,
    // and every event the hook sends is recorded.
    auto afterHook = root().afterBundleEvaluated;
    root().afterBundleEvaluated = [&, afterHook](const juce::File& f)
    {
        spyOnEvents();
        afterHook(f);
    };
    root().evaluate(bundle.getFile());
    EXPECT_EQ(events(),
              "CONFIG_STATE_CHANGE:isAdvanced:true CONFIG_STATE_CHANGE:isDark:false SET_VERSION:1.11.0");
}

TEST_F(EditorScript, ARestoredTreeIsSentWholeAndResizes)
{
    auto& e = open();
    spyOnEvents();
    juce::ValueTree restored(ConfigStateProperties::treeType);
    restored.setProperty(ConfigStateProperties::isAdvanced, true, nullptr);
    restored.setProperty(ConfigStateProperties::isDark, true, nullptr);
    // Assigning a whole tree replaces the config state, and the expected events show that both
    // flags are sent, in this order.
    processor.getConfigState() = restored;

    EXPECT_EQ(events(), "CONFIG_STATE_CHANGE:isAdvanced:true CONFIG_STATE_CHANGE:isDark:true");
    EXPECT_EQ(e.getWidth(), 1407);
    EXPECT_EQ(e.getHeight(), 853);

    // Restoring the same mode again keeps the size.
    processor.getConfigState() = restored.createCopy();
    EXPECT_EQ(e.getWidth(), 1407);
    EXPECT_EQ(e.getHeight(), 853);
}

TEST_F(EditorScript, NativeMethodsReachTheParameters)
{
    open();
    auto& engine = root().getEngine();

    // The query result is an object with id, defaultValue, currentValue and stringValue.
    const auto info = engine.evaluate("getParameterValue('MasterGain')");
    EXPECT_TRUE(info["id"].toString().isNotEmpty());
    EXPECT_TRUE(info.hasProperty("defaultValue"));
    EXPECT_TRUE(info.hasProperty("currentValue"));
    EXPECT_TRUE(info.hasProperty("stringValue"));

    // 0.25 is a normalised value, set between a gesture's begin and end, and read back as
    // currentValue.
    engine.evaluate("beginParameterChangeGesture('MasterGain');"
                    "setParameterValueNotifyingHost('MasterGain', 0.25);"
                    "endParameterChangeGesture('MasterGain');");
    EXPECT_NEAR(static_cast<double>(engine.evaluate("getParameterValue('MasterGain').currentValue")), 0.25,
                1e-4);

    // Unknown ids do nothing; the value query gives an object with no properties.
    EXPECT_EQ(engine
                  .evaluate("beginParameterChangeGesture('Nope'); setParameterValueNotifyingHost('Nope', 1);"
                            "endParameterChangeGesture('Nope'); JSON.stringify(getParameterValue('Nope'))")
                  .toString(),
              "{}");

    // The NativeMethods wrappers reject an id that is empty, a number or undefined, and any value
    // that is NaN, a string or infinite. Each message is searched for as a substring of the thrown
    // error.
    const std::pair<const char*, const char*> wrapperErrors[] = {
        {"NativeMethods.getParameterValue('')", "invalid paramId: "},
        {"NativeMethods.beginParameterChangeGesture(3)", "invalid paramId: 3"},
        {"NativeMethods.endParameterChangeGesture()", "invalid paramId: undefined"},
        {"NativeMethods.setParameterValueNotifyingHost('MasterGain', NaN)", "invalid value: NaN"},
        {"NativeMethods.setParameterValueNotifyingHost('MasterGain', '0.5')", "invalid value: 0.5"},
        {"NativeMethods.setParameterValueNotifyingHost('MasterGain', Infinity)", "invalid value: Infinity"},
    };
    for (const auto& [code, message] : wrapperErrors)
    {
        try
        {
            engine.evaluate(code);
            // ADD_FAILURE records the failure and lets the loop go on to the remaining calls.
            ADD_FAILURE() << code << " did not throw";
        }
        catch (const blueprint::EcmascriptEngine::Error& error)
        {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    // None of the rejected calls may have changed the value set earlier.
    EXPECT_NEAR(
        static_cast<double>(engine.evaluate("NativeMethods.getParameterValue('MasterGain').currentValue")),
        0.25, 1e-4);
}

TEST_F(EditorScript, ScriptFailuresSurfaceAsKitErrors)
{
    open();
    juce::TemporaryFile broken(".js");
    // The second line throws at run time, after the first line has run.
    ASSERT_TRUE(broken.getFile().replaceWithText("var a = 1;\nnull.property;"));
    EXPECT_THROW(root().evaluate(broken.getFile()), blueprint::EcmascriptEngine::Error);
    EXPECT_TRUE(root().isShowingError());
    // Once the error screen is showing, dispatching an event must still not throw.
    EXPECT_NO_THROW(root().dispatchEvent("CONFIG_STATE_CHANGE", "isAdvanced", true));

    // The editor keeps running and forwards flag changes without throwing.
    EXPECT_NO_THROW(processor.getConfigState().setProperty(ConfigStateProperties::isDark, true, nullptr));
}

TEST(InterfaceScript, StopsWhenANativeMethodIsMissing)
{
    const auto script = getEmbeddedResource("main.js");
    ASSERT_FALSE(script.isEmpty());
    juce::TemporaryFile bundle(".js");
    ASSERT_TRUE(bundle.getFile().replaceWithData(script.data, script.size));

    // A bare root with no editor has none of the editor's native methods registered. The error
    // must name beginParameterChangeGesture, and no component may have been created.
    blueprint::ReactApplicationRoot root;
    try
    {
        root.evaluate(bundle.getFile());
        FAIL() << "evaluate did not throw";
    }
    catch (const blueprint::EcmascriptEngine::Error& error)
    {
        EXPECT_NE(
            std::string(error.what()).find("Native method is not registered: beginParameterChangeGesture"),
            std::string::npos)
            << error.what();
    }
    EXPECT_EQ(root.getNumChildComponents(), 0);
}
