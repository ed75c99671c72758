#pragma once

// Base of the value labels: shows a value as text and lets the user change it by dragging, the wheel,
// typing (a click without movement opens the text editor; Return, Escape and focus loss all commit)
// or a command-click (reset). Subclasses say where the value comes from and goes to. Props
// ("paramId", "color", "background-color", "font-scale") take effect at the next paint; the text is
// refreshed by a timer. Message thread only.

#include "state/IProcessorStateController.h"
#include "ui/kit/View.h"
#include "ui/views/CustomizableTimer.h"
#include "ui/views/GenericLabelListener.h"
#include "ui/views/LabelMouseListener.h"

#include <memory>

namespace brisel
{

class LabelViewBase : public blueprint::View
{
public:
    ~LabelViewBase() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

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
    /** Command-click. */
    virtual void resetValue() = 0;

    //==============================================================================
    bool isEditingText() const noexcept { return isEditing; }
    void setEditing(bool editing) noexcept { isEditing = editing; }
    void showTextEditor() { label.showEditor(); }
    juce::Label& getLabel() noexcept { return label; }
    const juce::String& getParamId() const noexcept { return paramId; }

    /** Updates colour and text from the controller (the refresh timer's tick). */
    void refresh();

protected:
    /** dragSensitivity and wheelSensitivity as in GenericMouseListener. */
    LabelViewBase(IProcessorStateController& controller, std::array<float, 2> dragSensitivity,
                  std::array<float, 2> wheelSensitivity);

    void startRefreshing(int intervalMs) { refreshTimer.startTimer(intervalMs); }

    IProcessorStateController& controller;

private:
    /** A label whose Escape key commits the text like Return. */
    class CommittingLabel : public juce::Label
    {
    public:
        void textEditorEscapeKeyPressed(juce::TextEditor& e) override { textEditorReturnKeyPressed(e); }
    };

    void applyProps();
    void applyFontScale(float scale);

    juce::LookAndFeel_V4 lookAndFeelLabel;
    CommittingLabel label;
    CustomizableTimer refreshTimer;
    juce::String paramId;
    const juce::Colour notAvailableColour = juce::Colour::fromString("ff888888");
    juce::Colour availableColour = notAvailableColour;
    float fontScale = 0.335f;
    bool isEditing = false;
    bool isPainting = false;
    LabelMouseListener mouseListener;
    GenericLabelListener labelListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LabelViewBase)
};

} // namespace brisel
