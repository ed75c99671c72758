/*
 * Drives one widget in its own desktop window by handing synthetic mouse, wheel and key events to
 * its peer. send is the single path for mouse events: it sets the global keyboard modifiers,
 * advances a private clock by 20 ms and records the position that dragTo starts from. press,
 * dragTo and release combine into drag, click and doubleClick. press first moves the clock on by
 * the double-click timeout, so clicks in a row are not merged. type and pressKey skip the peer and
 * call the editor's key handler directly.
 */
#include "WidgetWindow.h"

#include "support/MessageLoop.h"

namespace vantortest
{

WidgetWindow::WidgetWindow(juce::Component& w, int width, int height) : widget(w)
{
    widget.setBounds(0, 0, width, height);
    widget.addToDesktop(0);
    widget.setVisible(true);
    // Waits up to 5 seconds for the window to show, since send, wheel and key reach the widget
    // through its peer.
    pumpMessagesUntil([this] { return widget.isShowing(); }, 5000);
}

WidgetWindow::~WidgetWindow()
{
    // widgetAlive is a SafePointer that becomes null once the widget is deleted, so the destructor
    // touches only a widget that still exists.
    if (widgetAlive != nullptr)
        widget.removeFromDesktop();
}

void WidgetWindow::paint()
{
    juce::Image image(juce::Image::ARGB, juce::jmax(1, widget.getWidth()), juce::jmax(1, widget.getHeight()),
                      true);
    juce::Graphics g(image);
    widget.paintEntireComponent(g, false);
}

void WidgetWindow::send(juce::Point<float> position, juce::ModifierKeys keys, bool buttonDown)
{
    auto* peer = widget.getPeer();
    jassert(peer != nullptr);
    // Keyboard modifiers are read from the global state, the buttons from the event.
    juce::ModifierKeys::currentModifiers = keys.withoutMouseButtons();
    const auto mods =
        buttonDown ? keys.withFlags(juce::ModifierKeys::leftButtonModifier) : keys.withoutMouseButtons();
    time += 20;
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, mods,
                           juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, time);
    lastPosition = position;
    // After the event the global state includes the button as well, as a real press would leave
    // it.
    juce::ModifierKeys::currentModifiers = mods;
}

void WidgetWindow::press(juce::Point<float> position, juce::ModifierKeys keys)
{
    time += juce::MouseEvent::getDoubleClickTimeout();
    send(position, keys, false);
    send(position, keys, true);
}

void WidgetWindow::dragTo(juce::Point<float> position, juce::ModifierKeys keys)
{
    const auto start = lastPosition;
    // One step per pixel of distance, and at least one. A 20-pixel drag sends 20 moves, each 20 ms
    // after the last, ending exactly on the target.
    const auto steps = juce::jmax(1, juce::roundToInt(start.getDistanceFrom(position)));
    for (int i = 1; i <= steps; ++i)
        send(start + (position - start) * (static_cast<float>(i) / static_cast<float>(steps)), keys, true);
}

void WidgetWindow::release(juce::Point<float> position, juce::ModifierKeys keys)
{
    send(position, keys, false);
    juce::ModifierKeys::currentModifiers = {};
}

void WidgetWindow::drag(juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys keys)
{
    press(from, keys);
    dragTo(to, keys);
    release(to, keys);
}

void WidgetWindow::click(juce::Point<float> position, juce::ModifierKeys keys)
{
    press(position, keys);
    release(position, keys);
}

void WidgetWindow::doubleClick(juce::Point<float> position, juce::ModifierKeys keys)
{
    click(position, keys);
    // The second press comes 20 ms after the first release, without press's timeout jump, so JUCE
    // counts a double click.
    send(position, keys, true);
    release(position, keys);
}

void WidgetWindow::wheel(juce::Point<float> position, float deltaY, juce::ModifierKeys keys, bool reversed,
                         float deltaX)
{
    // A move comes first so the pointer is already over the target when the wheel event arrives.
    send(position, keys, false);
    juce::ModifierKeys::currentModifiers = keys.withoutMouseButtons();
    juce::MouseWheelDetails details{};
    details.deltaY = deltaY;
    details.deltaX = deltaX;
    details.isReversed = reversed;
    time += 20;
    widget.getPeer()->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, position, time,
                                       details);
    juce::ModifierKeys::currentModifiers = {};
}

void WidgetWindow::key(const juce::KeyPress& keyPress)
{
    juce::ModifierKeys::currentModifiers = keyPress.getModifiers();
    widget.getPeer()->handleKeyUpOrDown(true);
    widget.getPeer()->handleKeyPress(keyPress);
    juce::ModifierKeys::currentModifiers = {};
    // Listeners of what the key changed may hear of it on a later message.
    flushMessageQueue();
}

void WidgetWindow::type(juce::TextEditor& editor, const juce::String& text)
{
    for (auto character : text)
        editor.keyPressed(juce::KeyPress(static_cast<int>(character), {}, character));
}

void WidgetWindow::pressKey(juce::TextEditor& editor, const juce::KeyPress& key)
{
    editor.keyPressed(key);
    // The editor tells its listeners (the label) on a later message.
    flushMessageQueue();
}

} // namespace vantortest
