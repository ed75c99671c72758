#pragma once

// The mouse and key handling of a value label: GenericMouseListener's drag, wheel, keys and reset,
// routed to the label's value; ignored while the text editor is open or the value does not apply; a
// click without movement opens the text editor, and the double-click that click began closes it again
// unchanged and resets the value. Message thread only.

#include "ui/views/interaction/GenericMouseListener.h"

namespace brisel
{

class LabelViewBase;

class LabelMouseListener : public GenericMouseListener
{
public:
    LabelMouseListener(LabelViewBase& view, IProcessorStateController& controller,
                       std::array<float, 2> dragSensitivity, std::array<float, 2> wheelSensitivity);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

protected:
    void resetParamterValue() override;
    bool shouldInterruptMouseInteraction() override;
    void onClickWithoutDrag() override;
    void beginParameterChange(const juce::String& id) override;
    void endParameterChange(const juce::String& id) override;
    void setParameterWithRangedValue(const juce::String& id, float value) override;
    float getParameterValue(const juce::String& id) override;
    juce::Range<float> getValueRange(const juce::String& id) override;
    float getKeyStep(const juce::String& id) override;

private:
    LabelViewBase& view;
    bool editorOpenedByLastClick = false; // the open editor came from the click before this one
};

} // namespace brisel
