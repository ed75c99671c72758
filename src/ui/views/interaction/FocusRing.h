#pragma once
// The focus ring of the editor's controls: drawn around the control that has keyboard focus while the
// person works with the keyboard (after a mouse press it hides until the next key), in two tones, a
// light line between dark edges, so it shows on the light and the dark skin alike. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace brisel
{

/** Implemented by the window that holds the controls (the editor): whether keys or the mouse were
    used last. It repaints a control (with its parent, which may draw the ring) when the keyboard
    focus comes to it or leaves it and when this answer changes. */
class IKeyboardNavigationProvider
{
public:
    virtual ~IKeyboardNavigationProvider() = default;
    virtual bool isNavigatingByKeyboard() const = 0;
};

namespace focusring
{
/** True while the control has keyboard focus itself and no provider above it says the mouse was used
    last. */
bool shouldDraw(const juce::Component& control);

/** Draws the ring just inside the area (the control's bounds, in its own coordinates). */
void draw(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize = 3.0f);

/** Draws the ring inside the control's local bounds when shouldDraw says so. */
void drawIfFocused(juce::Graphics& g, const juce::Component& control, float cornerSize = 3.0f);
} // namespace focusring

} // namespace brisel
