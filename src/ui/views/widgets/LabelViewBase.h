#pragma once

// Base of the value labels: shows a value as text and lets the user change it by dragging, the wheel,
// the arrow keys, typing (a click without movement or Enter opens the text editor; Return, Escape and
// focus loss commit a changed text) or a double-click or command-click (reset). It takes keyboard
// focus, shows a focus ring, a drag cursor and a tooltip, and tells screen readers its title and value.
// Subclasses say where the value comes from and goes to. Props ("paramId", "color",
// "background-color", "font-scale") take effect at the next paint; the text is refreshed by a timer.
// Message thread only.

#include "shared/IProcessorStateController.h"
#include "ui/kit/View.h"
#include "ui/views/interaction/ControlDescription.h"
#include "ui/views/interaction/CustomizableTimer.h"
#include "ui/views/widgets/GenericLabelListener.h"
#include "ui/views/widgets/LabelMouseListener.h"

#include <memory>
#include <utility>

namespace brisel
{

class LabelViewBase : public blueprint::View, public juce::TooltipClient
{
public:
    ~LabelViewBase() override;

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;
    /** Enter opens the text editor; the value keys are the mouse listener's. */
    bool keyPressed(const juce::KeyPress& key) override;

    virtual bool checkLabelAvailability() = 0;
    virtual juce::String getParameterValueInText() { return {}; }
    virtual void onParamIdChange(const juce::String&) {}

    //==============================================================================
    // The value the mouse and the text editor change; units are the subclass's.
    virtual float getValue() = 0;
    virtual void beginValueChange() = 0;
    virtual void endValueChange() = 0;
    /** A value reached by dragging or the wheel. */
    virtual void setDraggedValue(float value) = 0;
    /** A finite number the user typed. */
    virtual void setTypedValue(float value) = 0;
    /** Double-click or command-click. */
    virtual void resetValue() = 0;
    /** The range Home and End go to, in the value's units. */
    virtual juce::Range<float> getValueRange() = 0;
    /** The unit after the value text and one key step, in the value's units. */
    virtual const controls::ValueDescription& describeValue() = 0;
    /** The name people know the value by ("Azimuth", "Master Gain"). */
    virtual juce::String getControlTitle() = 0;

    /** The value as text with its unit ("90 degrees"). */
    juce::String getValueTextWithUnit();
    /** Name, value and how to reset it. */
    juce::String getTooltip() override;

    //==============================================================================
    bool isEditingText() const noexcept { return isEditing; }
    void setEditing(bool editing) noexcept { isEditing = editing; }
    void showTextEditor() { label.showEditor(); }
    /** Closes the text editor without committing and gives the focus back to the label. */
    void cancelTextEditor();
    /** True once after cancelTextEditor: the closing editor's text is not committed. */
    bool takeDiscardRequest() noexcept { return std::exchange(discardEdit, false); }
    juce::Label& getLabel() noexcept { return label; }
    const juce::String& getParamId() const noexcept { return paramId; }

    /** Updates colour and text from the controller (the refresh timer's tick). */
    void refresh();

protected:
    /** dragSensitivity and wheelSensitivity as in GenericMouseListener. */
    LabelViewBase(IProcessorStateController& controller, std::array<float, 2> dragSensitivity,
                  std::array<float, 2> wheelSensitivity);

    void startRefreshing(int intervalMs) { refreshTimer.startTimer(intervalMs); }
    /** Gives the component the title of getControlTitle (after the value's source is known). */
    void updateTitle() { setTitle(getControlTitle()); }

    IProcessorStateController& controller;

private:
    /** The inner label: its Escape key commits the text like Return, and both give the keyboard focus
        back to the view. */
    class CommittingLabel : public juce::Label
    {
    public:
        explicit CommittingLabel(LabelViewBase& owner) : view(owner) {}
        void textEditorReturnKeyPressed(juce::TextEditor& e) override;
        void textEditorEscapeKeyPressed(juce::TextEditor& e) override { textEditorReturnKeyPressed(e); }

    private:
        LabelViewBase& view;
    };

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    void applyProps();
    void applyFontScale(float scale);

    juce::LookAndFeel_V4 lookAndFeelLabel;
    CommittingLabel label{*this};
    CustomizableTimer refreshTimer;
    juce::String paramId;
    const juce::Colour notAvailableColour = juce::Colour::fromString("ff888888");
    juce::Colour availableColour = notAvailableColour;
    float fontScale = 0.335f;
    bool isEditing = false;
    bool isPainting = false;
    bool discardEdit = false;
    LabelMouseListener mouseListener;
    GenericLabelListener labelListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LabelViewBase)
};

} // namespace brisel
