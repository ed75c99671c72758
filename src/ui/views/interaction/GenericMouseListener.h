#pragma once

// The drag, wheel, key and click logic shared by the value widgets: dragging right or up raises the
// value, shift makes every step ten times finer, the wheel (up raises) and each arrow, Page, Home or
// End key move it in a gesture of their own, and a double-click or a command-click resets it. A press
// is one gesture, opened by its first change. Each step reads the current value afresh, so the value
// follows whatever clamping, wrapping or linking the controller applies. Subclasses retarget the
// value access. Attach it to a component as mouse listener and, for the keys, as key listener.
// Message thread only.

#include "shared/IProcessorStateController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace brisel
{

class GenericMouseListener : public juce::MouseListener, public juce::KeyListener
{
public:
    /** Sensitivities are in value units: per half pixel of drag, per unit of wheel delta;
        element 0 without, element 1 with the shift key. */
    GenericMouseListener(IProcessorStateController& controller, juce::String paramId,
                         std::array<float, 2> dragSensitivity, std::array<float, 2> wheelSensitivity);
    ~GenericMouseListener() override = default;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    /** Arrow, Page, Home and End keys (ValueKeys); other keys are left to the component. */
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;

    void setParamId(const juce::String& newParamId) { paramId = newParamId; }
    const juce::String& getParamId() const noexcept { return paramId; }

protected:
    /** Sends the parameter's default (normalised) to the host. */
    virtual void resetParamterValue();
    /** True while the widget must ignore the mouse (editing text, not available). */
    virtual bool shouldInterruptMouseInteraction() { return false; }
    /** A click that did not move and was not a command-click. */
    virtual void onClickWithoutDrag() {}
    virtual void beginParameterChange(const juce::String& id);
    virtual void endParameterChange(const juce::String& id);
    /** value in the parameter's own range. */
    virtual void setParameterWithRangedValue(const juce::String& id, float value);
    virtual float getParameterValue(const juce::String& id);
    /** Where a key moves the value (by default as the wheel does). */
    virtual void setKeyedValue(const juce::String& id, float value)
    {
        setParameterWithRangedValue(id, value);
    }
    /** The range Home and End go to, in the value's own units. */
    virtual juce::Range<float> getValueRange(const juce::String& id);
    /** One arrow-key step in the value's own units. */
    virtual float getKeyStep(const juce::String& id);

    /** Opens the mouse gesture if it is not open yet; mouse up closes it. */
    void beginChangeOnce();
    /** Resets in a gesture of its own. */
    void resetInOneGesture();

    IProcessorStateController& controller;
    const std::array<float, 2> dragSensitivity;
    const std::array<float, 2> wheelSensitivity;
    juce::String paramId;
    bool wheelMovesWholeSteps = false; // a whole-number value: each wheel event moves at least 1
    bool isPressed = false;            // between a mouse down that was not ignored and its mouse up
    bool isResetting = false;          // from a command-click until the button is released
    bool isChanging = false;           // the mouse gesture is open
    float valueAtMouseDown = 0.0f;
    juce::Point<int> lastMousePosition; // screen pixels: the widget may move under the mouse

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericMouseListener)
};

} // namespace brisel
