#pragma once

// One widget alone in a desktop window, driven by mouse, wheel and key events synthesized at the
// window's peer, so they travel JUCE's own dispatch (hit testing, mouse listeners, modifiers) as X
// events would. Needs an X display; message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantortest
{

class WidgetWindow
{
public:
    WidgetWindow(juce::Component& widget, int width, int height);
    ~WidgetWindow();

    /** Paints the widget once, off screen: views apply their script props when they paint. */
    void paint();

    void press(juce::Point<float> position, juce::ModifierKeys keys = {});
    /** Moves with the left button held, in one-pixel steps along the way. */
    void dragTo(juce::Point<float> position, juce::ModifierKeys keys = {});
    void release(juce::Point<float> position, juce::ModifierKeys keys = {});
    void drag(juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys keys = {});
    void click(juce::Point<float> position, juce::ModifierKeys keys = {});
    /** Two clicks 20 ms apart. A press otherwise comes longer than the double-click interval after
        the events before it, so that clicks in a row stay single clicks. */
    void doubleClick(juce::Point<float> position, juce::ModifierKeys keys = {});
    /** A wheel event: deltaY positive away from the user, deltaX positive to the left (JUCE's
        convention), reversed for a system that scrolls "naturally". */
    void wheel(juce::Point<float> position, float deltaY, juce::ModifierKeys keys = {}, bool reversed = false,
               float deltaX = 0.0f);
    /** A key press as the window's peer delivers it: to the component with keyboard focus, then up. */
    void key(const juce::KeyPress& key);

    /** Keys typed into a text editor, as its key handler receives them. */
    static void type(juce::TextEditor& editor, const juce::String& text);
    static void pressKey(juce::TextEditor& editor, const juce::KeyPress& key);

    juce::Point<float> centre() const { return widget.getLocalBounds().getCentre().toFloat(); }

private:
    void send(juce::Point<float> position, juce::ModifierKeys keys, bool buttonDown);

    juce::Component& widget;
    juce::Component::SafePointer<juce::Component> widgetAlive{&widget}; // the widget may go first
    juce::Point<float> lastPosition;
    juce::int64 time = juce::Time::currentTimeMillis();
};

} // namespace vantortest
