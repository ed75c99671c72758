/*
 * Builds a value label from an inner juce::Label, a LabelMouseListener and a label listener. Props
 * copied at paint start a refresh timer once a parameter id arrives, and each tick pulls colour
 * and text from the subclass. The mouse listener turns gestures into the subclass's value calls,
 * and typed text is committed unless cancelTextEditor asked for it to be dropped. While isEditing
 * is set, refreshes leave the text alone.
 */
#include "ui/views/widgets/LabelViewBase.h"

#include "ui/views/interaction/FocusRing.h"
#include "ui/views/interaction/ValueAccessibility.h"
#include "ui/views/interaction/ValueKeys.h"

#include <cmath>

namespace brisel
{

LabelViewBase::LabelViewBase(IProcessorStateController& c, std::array<float, 2> dragSensitivity,
                             std::array<float, 2> wheelSensitivity)
    : controller(c), mouseListener(*this, c, dragSensitivity, wheelSensitivity), labelListener(*this)
{
    label.setLookAndFeel(&lookAndFeelLabel);
    label.setJustificationType(juce::Justification::centred);
    label.setEditable(false, false);
    label.addListener(&labelListener);
    // Gray until the first refresh finds the value available.
    label.setColour(juce::Label::textColourId, notAvailableColour);
    // Screen readers read the view, which names its value; the label only draws the text.
    label.setAccessible(false);
    addAndMakeVisible(label);
    // Also hears the clicks on the label and its text editor.
    addMouseListener(&mouseListener, true);
    addKeyListener(&mouseListener);
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor);
    label.setMouseCursor(juce::MouseCursor::ParentCursor);
    refreshTimer.onTick = [this] { refresh(); };
    // Sets the label's bounds and font for the current size.
    resized();
}

LabelViewBase::~LabelViewBase()
{
    // The timer is stopped first so no tick runs refresh while the members it reads are being
    // destroyed.
    refreshTimer.stopTimer();
    removeKeyListener(&mouseListener);
    removeMouseListener(&mouseListener);
    label.removeListener(&labelListener);
    label.setLookAndFeel(nullptr);
}

void LabelViewBase::paint(juce::Graphics& g)
{
    View::paint(g);
    // Marks the paint, so a refresh reached while applying props sets colour and text without
    // asking for another repaint from inside paint.
    const juce::ScopedValueSetter<bool> painting(isPainting, true);
    applyProps();
}

void LabelViewBase::paintOverChildren(juce::Graphics& g)
{
    focusring::drawIfFocused(g, *this);
}

bool LabelViewBase::keyPressed(const juce::KeyPress& key)
{
    if (!valuekeys::isEnterKey(key))
        return false;
    if (checkLabelAvailability())
        showTextEditor();
    // Enter is consumed even when the value is unavailable and no editor opens.
    return true;
}

void LabelViewBase::cancelTextEditor()
{
    // Raised only around the hide, so the closing editor's text is dropped while a later close
    // commits as usual.
    discardEdit = true;
    label.hideEditor(true);
    discardEdit = false;
    if (isShowing())
        grabKeyboardFocus();
}

void LabelViewBase::CommittingLabel::textEditorReturnKeyPressed(juce::TextEditor& e)
{
    juce::Label::textEditorReturnKeyPressed(e);
    // Typing started from the keyboard goes on from the keyboard.
    if (view.isShowing())
        view.grabKeyboardFocus();
}

juce::String LabelViewBase::getValueTextWithUnit()
{
    return controls::withUnit(getParameterValueInText(), describeValue().unit);
}

juce::String LabelViewBase::getTooltip()
{
    return controls::tooltip(getControlTitle(), getValueTextWithUnit(), true);
}

std::unique_ptr<juce::AccessibilityHandler> LabelViewBase::createAccessibilityHandler()
{
    return makeValueAccessibilityHandler(
        *this, juce::AccessibilityRole::slider, [this] { return getValueTextWithUnit(); },
        juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press,
                                               [this] { showTextEditor(); }));
}

void LabelViewBase::applyProps()
{
    for (const auto& prop : props)
    {
        if (prop.name == juce::Identifier("paramId"))
        {
            const auto newParamId = prop.value.toString();
            // Every paint hands over the same id. Skipping it avoids restarting the timer and
            // re-titling each frame, and an empty id never replaces a set one.
            if (newParamId.isEmpty() || newParamId == paramId)
                continue;
            paramId = newParamId;
            mouseListener.setParamId(paramId);
            onParamIdChange(paramId);
            updateTitle();
            // 30 ms between ticks; the title is set after onParamIdChange so that it can use the
            // value's source.
            startRefreshing(30);
        }
        else if (prop.name == juce::Identifier("color"))
        {
            availableColour = juce::Colour::fromString(prop.value.toString());
        }
        else if (prop.name == juce::Identifier("background-color"))
        {
            label.setColour(juce::Label::backgroundColourId, juce::Colour::fromString(prop.value.toString()));
        }
        else if (prop.name == juce::Identifier("font-scale"))
        {
            applyFontScale(static_cast<float>(prop.value));
        }
    }
}

void LabelViewBase::applyFontScale(float scale)
{
    // A scale equal to the current one or not finite (NaN, infinity) changes nothing. E.g. a
    // height of 30 px with 0.335 gives a 10.05 px font.
    if (scale == fontScale || !std::isfinite(scale))
        return;
    fontScale = scale;
    label.setFont(juce::Font(static_cast<float>(getHeight()) * fontScale));
}

void LabelViewBase::resized()
{
    label.setBounds(getLocalBounds());
    View::resized();
    // The font height follows the view's height, so it is recomputed on every resize.
    label.setFont(juce::Font(static_cast<float>(getHeight()) * fontScale));
}

void LabelViewBase::refresh()
{
    // While the user types, the editor's text must not be replaced by the polled value.
    if (isEditing)
        return;

    const auto colour = checkLabelAvailability() ? availableColour : notAvailableColour;
    const auto text = getParameterValueInText();
    // Only a change needs a frame: an idle editor must not repaint its labels 30 times a second.
    const bool changed = colour != label.findColour(juce::Label::textColourId) || text != label.getText();
    label.setColour(juce::Label::textColourId, colour);
    if (changed && !isPainting)
        repaint();
    label.setText(text, juce::sendNotification);
    if (changed)
        if (auto* handler = getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}

} // namespace brisel
