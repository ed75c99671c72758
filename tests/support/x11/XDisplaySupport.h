#pragma once

// Xlib set-up and screen capture for console programs that open windows on an X display (the
// windowed tests and the editor benchmarks). Call from the main thread.

#include <juce_graphics/juce_graphics.h>

namespace vantortest
{

/** True when the process has an X display to open windows on. */
bool hasDisplay();

/** Makes Xlib thread-safe and keeps it from ending the process on a protocol error (it does so when
    no window manager provides WM_PROTOCOLS). JUCE does this only for its own applications, so a
    console program must call this before JUCE opens the display. Safe to call more than once. */
void prepareXlib();

/** The area of the screen as the X server shows it, or a null image when it cannot be read. */
juce::Image captureScreenArea(juce::Rectangle<int> area);

/** Real input at the X server, as a user's mouse gives it (the XTest extension): the pointer moves
    to a screen position, the left button goes down or up, the wheel turns by notches (positive:
    away from the user). Every call is flushed to the server; the events arrive through the normal X
    event queue of whichever window is under the pointer. False when XTest is not available. */
bool fakePointerMove(juce::Point<int> screenPosition);
bool fakeLeftButton(bool down);
bool fakeWheelNotches(int notches);

/** A key pressed and released, as the keyboard gives it: an X keysym name ("Tab", "Up", "Page_Up",
    "Return", "1", "period"), optionally with shift held. The events go to the window that has the
    X input focus (with no window manager: the window under the pointer). False when XTest is not
    available or the name is no keysym. */
bool fakeKey(const char* keysymName, bool withShift = false);

} // namespace vantortest
