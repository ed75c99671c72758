/*
 * Opens the hosted plug-in's editor in a desktop window, drives it with faked X pointer, wheel and
 * key events, and captures and judges what the screen shows. Each input helper moves or presses
 * and then pumps the message loop for a fixed time, so the resulting events are handled before the
 * caller checks anything. LocalEditorLayout builds an in-process processor and editor with the
 * same advanced flag and output choice. Tests use it to find a widget by component ID and
 * "paramId" and to get its place in the editor, which they then shift by the hosted window's
 * screen position.
 */
#include "HostedEditor.h"
#include "Vst3State.h"

#include "plugin/PluginProcessor.h"
#include "shared/ConfigStateProperties.h"
#include "shared/ParameterIds.h"
#include "support/MessageLoop.h"
#include "support/x11/XDisplaySupport.h"
#include "ui/kit/View.h"

#include <algorithm>
#include <functional>
#include <map>

namespace vantortest
{

using namespace brisel;

juce::MemoryBlock stateWithFlags(juce::AudioPluginInstance& plugin, bool advanced, bool dark)
{
    // The two flags are written into the config tree that withEditedConfigState hands to the
    // lambda, and the block it returns is what the caller loads as state.
    return hosting::withEditedConfigState(plugin,
                                          [&](juce::ValueTree& configState)
                                          {
                                              configState.setProperty(ConfigStateProperties::isAdvanced,
                                                                      advanced, nullptr);
                                              configState.setProperty(ConfigStateProperties::isDark, dark,
                                                                      nullptr);
                                          });
}

std::unique_ptr<juce::AudioProcessorEditor> openEditorWindow(juce::AudioPluginInstance& plugin)
{
    // createEditorIfNeeded can return null; the caller then gets null and no window is shown.
    std::unique_ptr<juce::AudioProcessorEditor> window(plugin.createEditorIfNeeded());
    if (window != nullptr)
    {
        // At the screen's origin, so editor points map to screen points by adding the window's
        // position.
        window->setTopLeftPosition(0, 0);
        window->addToDesktop(0);
        window->setVisible(true);
    }
    return window;
}

void closeEditorWindow(std::unique_ptr<juce::AudioProcessorEditor>& window)
{
    // JUCE's X11 embedding posts calls to itself on the plug-in window's configure events and does
    // not cancel them when it is deleted: let them run while the window still exists.
    pumpMessages(100);
    // The queue is flushed before the reset and again afterwards, so messages posted while the
    // window is destroyed are handled here and not in a later test.
    flushMessageQueue();
    window.reset();
    flushMessageQueue();
}

bool hasSize(const juce::Component& c, int width, int height)
{
    return c.getWidth() == width && c.getHeight() == height;
}

bool showsInterface(const juce::Image& shot)
{
    if (!shot.isValid())
        return false;
    std::map<juce::uint32, int> histogram;
    int samples = 0;
    // Every second pixel in each direction is sampled, a quarter of the image.
    for (int y = 0; y < shot.getHeight(); y += 2)
        for (int x = 0; x < shot.getWidth(); x += 2, ++samples)
            ++histogram[shot.getPixelAt(x, y).getARGB()];
    // The most frequent colour is taken as the background.
    const auto background = std::max_element(histogram.begin(), histogram.end(),
                                             [](auto& a, auto& b) { return a.second < b.second; });
    const int drawn = samples - background->second;
    // For a 400 x 400 shot that is 40000 samples, so more than 200 of them must differ from the
    // background, and a black background counts as nothing painted.
    return background->first != juce::Colours::black.getARGB() && drawn > samples / 200;
}

juce::Image saveScreenshot(const juce::Component& window, const juce::String& fileName)
{
    juce::Image shot;
    // The wait's result is ignored, so after a timeout the screen is captured and saved anyway.
    pumpMessagesUntil(
        [&]
        {
            shot = captureScreenArea(window.getScreenBounds());
            return showsInterface(shot);
        },
        editorTimeoutMs);
    // The widgets poll the state at 30 Hz.
    pumpMessages(300);
    shot = captureScreenArea(window.getScreenBounds());

    // Any old file is deleted first, so an invalid shot leaves no stale image behind.
    const auto file = juce::File(VANTOR_TEST_OUTPUT_DIR).getChildFile(fileName);
    file.deleteFile();
    if (shot.isValid())
    {
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(shot, out);
    }
    return shot;
}

float hostedValue(juce::AudioPluginInstance& plugin, const juce::String& id)
{
    // The parameter's text is parsed as a number, so the value is in the units of that text.
    return findParameter(plugin, id).getCurrentValueAsText().getFloatValue();
}

//==============================================================================
void dragWithPointer(juce::Point<int> from, juce::Point<int> offset, int holdMs)
{
    fakePointerMove(from);
    pumpMessages(50);
    fakeLeftButton(true);
    // The hold before moving lets the 3-D view draw the frame that tells it what lies under the
    // press.
    pumpMessages(holdMs);
    // One move per pixel along the longer axis: an offset of (30, 0) gives 30 moves, and the
    // integer division lands exactly on from + offset when i equals steps; a zero offset makes no
    // moves.
    const auto steps = std::max(std::abs(offset.x), std::abs(offset.y));
    for (int i = 1; i <= steps; ++i)
    {
        fakePointerMove(from + offset * i / steps);
        pumpMessages(5);
    }
    pumpMessages(50);
    fakeLeftButton(false);
    pumpMessages(100);
}

void clickWithPointer(juce::Point<int> at)
{
    fakePointerMove(at);
    pumpMessages(50);
    fakeLeftButton(true);
    // The press and release are sent back to back, with no pumping between them.
    fakeLeftButton(false);
    pumpMessages(100);
}

void doubleClickWithPointer(juce::Point<int> at)
{
    // Both clicks reach the server at once: their times lie well within any double-click interval.
    fakePointerMove(at);
    pumpMessages(50);
    for (int i = 0; i < 2; ++i)
    {
        fakeLeftButton(true);
        fakeLeftButton(false);
    }
    pumpMessages(200);
}

void wheelWithPointer(juce::Point<int> at, int notches)
{
    fakePointerMove(at);
    pumpMessages(50);
    fakeWheelNotches(notches);
    pumpMessages(100);
}

void pressKey(const char* keysymName, bool withShift)
{
    fakeKey(keysymName, withShift);
    pumpMessages(60);
}

//==============================================================================
struct LocalEditorLayout::Processor
{
    brisel::VantorAudioProcessor processor;
};

LocalEditorLayout::LocalEditorLayout(bool advanced, const juce::String& outputLayout)
    : processor(std::make_unique<Processor>())
{
    // The advanced flag goes into the processor's config state before the editor is created, so
    // the layout is built in that mode.
    processor->processor.getConfigState().setProperty(ConfigStateProperties::isAdvanced, advanced, nullptr);
    // Only the output channel config parameter is set, from its text; an empty outputLayout leaves
    // every parameter at its default.
    for (auto* parameter : processor->processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter);
            outputLayout.isNotEmpty() && withId != nullptr && withId->paramID == ParameterIds::outputChannelConfig)
            parameter->setValueNotifyingHost(parameter->getValueForText(outputLayout));
    editor.reset(processor->processor.createEditor());
}

LocalEditorLayout::~LocalEditorLayout()
{
    // The editor goes before the processor it was created from; the member order would do the
    // same, since editor is declared last.
    editor.reset();
}

juce::Component& LocalEditorLayout::find(const juce::String& typeName, const juce::String& paramId)
{
    // A std::function lets the lambda call itself; the search is depth-first, tests a parent
    // before its children and returns the first match in child order.
    std::function<juce::Component*(juce::Component&)> search = [&](juce::Component& c) -> juce::Component*
    {
        // The component ID has to equal typeName; when a paramId is given, only a View whose
        // "paramId" property matches counts.
        if (c.getComponentID() == typeName)
            if (auto* view = dynamic_cast<blueprint::View*>(&c);
                paramId.isEmpty() ||
                (view != nullptr && view->getProperties()["paramId"].toString() == paramId))
                return &c;
        for (auto* child : c.getChildren())
            if (auto* found = search(*child))
                return found;
        return nullptr;
    };
    if (auto* found = search(*editor))
        return *found;
    throw std::runtime_error("no " + typeName.toStdString() + " " + paramId.toStdString());
}

juce::Rectangle<int> LocalEditorLayout::boundsOf(juce::Component& c)
{
    // The bounds are converted from the component's own coordinates to the editor's, however
    // deeply the component is nested.
    return editor->getLocalArea(&c, c.getLocalBounds());
}

} // namespace vantortest
