#pragma once

// Base of every native view the interface script creates: a component that keeps the script's properties
// by name, paints its background and border from them and forwards mouse events to script callbacks.
// Created and owned by the ViewManager; message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace blueprint
{

class View : public juce::Component
{
public:
    View() = default;
    ~View() override = default;

    /** Stores a property the script set; a void or undefined value removes it. */
    virtual void setProperty(const juce::Identifier& name, const juce::var& value);

    const juce::NamedValueSet& getProperties() const noexcept { return props; }

    /** Adds child as a sub-component at index (-1 appends). */
    virtual void addChild(View* child, int index = -1);

    /** Calls the script callback held in property `name` ("onMouseDown"), when there is one. */
    void invokeCallback(const juce::Identifier& name, const juce::var& event);

    /** Draws "background-color", "border-color", "border-width" and "border-radius". */
    void paint(juce::Graphics& g) override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

    /** Reads a colour property: ARGB hex with or without '#' ("ffbbbbbf", "#ffbbbbbf"). */
    static juce::Colour parseColour(const juce::var& value, juce::Colour fallback);

protected:
    juce::NamedValueSet props;

private:
    void forwardMouseEvent(const juce::Identifier& name, const juce::MouseEvent& e);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(View)
};

} // namespace blueprint
