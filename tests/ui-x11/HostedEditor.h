#pragma once

// The built VST3's editor in a real window, as a host shows it, driven with the real X pointer and
// keyboard: the host's state with the editor's flags changed, opening and closing the window, presses,
// drags, double-clicks, the wheel and keys, and where the widgets sit (from the same script and layout
// code run in-process). Needs an X display with XTest; message thread only.

#include "support/HostedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vantortest
{

/** How long a wait for the plug-in's window may take (stretched in sanitizer builds). */
inline constexpr int editorTimeoutMs = 10000;

/** The host's state of the plug-in with the editor's flags changed. */
juce::MemoryBlock stateWithFlags(juce::AudioPluginInstance& plugin, bool advanced, bool dark);

/** The plug-in's editor in a desktop window at the screen's top left. */
std::unique_ptr<juce::AudioProcessorEditor> openEditorWindow(juce::AudioPluginInstance& plugin);

/** Closes the window once JUCE's X11 embedding has run the calls it posted to itself. */
void closeEditorWindow(std::unique_ptr<juce::AudioProcessorEditor>& window);

bool hasSize(const juce::Component& c, int width, int height);

/** An image that shows the interface: not a flat fill, but outlines and text on a background. */
bool showsInterface(const juce::Image& shot);

/** Waits until the window shows the interface and its widgets have shown their values, then saves
    it to the build folder. */
juce::Image saveScreenshot(const juce::Component& window, const juce::String& fileName);

/** The hosted parameter's value in its own units. */
float hostedValue(juce::AudioPluginInstance& plugin, const juce::String& id);

//==============================================================================
// Real X input at screen positions.
/** Presses at `from`, holds still for `holdMs` (the 3-D view learns what lies under a press from its
    next frame), moves the pointer by `offset` a pixel at a time, releases. */
void dragWithPointer(juce::Point<int> from, juce::Point<int> offset, int holdMs = 50);
void clickWithPointer(juce::Point<int> at);
void doubleClickWithPointer(juce::Point<int> at);
/** Wheel notches with the pointer at `at` (positive: away from the user). */
void wheelWithPointer(juce::Point<int> at, int notches);
/** A key by X keysym name, then the events it caused are given time to arrive. */
void pressKey(const char* keysymName, bool withShift = false);

//==============================================================================
/** Where the widgets sit in the editor: the same script and layout code, run in-process, places them
    as the hosted bundle does. */
class LocalEditorLayout
{
public:
    /** outputLayout: the output choice's text the hosted instance has (it decides which controls
        show), or empty for the default. */
    explicit LocalEditorLayout(bool advanced, const juce::String& outputLayout = {});
    ~LocalEditorLayout();

    /** The first view of this script type (and, when given, "paramId" prop). Throws when none. */
    juce::Component& find(const juce::String& typeName, const juce::String& paramId = {});
    /** A component's bounds in the editor's coordinates. */
    juce::Rectangle<int> boundsOf(juce::Component& c);
    juce::Point<int> centreOf(juce::Component& c) { return boundsOf(c).getCentre(); }
    juce::AudioProcessorEditor& getEditor() { return *editor; }

private:
    struct Processor;
    std::unique_ptr<Processor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

} // namespace vantortest
