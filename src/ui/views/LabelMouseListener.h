#pragma once

// The mouse handling of a value label: GenericMouseListener's drag, wheel and reset, routed to the
// label's value; ignored while the text editor is open or the value does not apply; a click without
// movement opens the text editor. Message thread only.

#include "ui/views/GenericMouseListener.h"

namespace brisel
{

class LabelViewBase;

class LabelMouseListener : public GenericMouseListener
{
public:
    LabelMouseListener(LabelViewBase& view, IProcessorStateController& controller,
                       std::array<float, 2> dragSensitivity, std::array<float, 2> wheelSensitivity);

protected:
    void resetParamterValue() override;
    bool shouldInterruptMouseInteraction() override;
    void onClickWithoutDrag() override;
    void beginParameterChange(const juce::String& id) override;
    void endParameterChange(const juce::String& id) override;
    void setParameterWithRangedValue(const juce::String& id, float value) override;
    float getParameterValue(const juce::String& id) override;

private:
    LabelViewBase& view;
};

} // namespace brisel
