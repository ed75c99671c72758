#pragma once

// The selector of an attenuation curve ("Off", "Linear", "Cosine", item IDs 1 to 3): writes the
// user's choice through the controller in one gesture (with DistanceAttLink on, both curves change)
// and follows every later change of the curve parameter without writing it back. Filling the box
// writes nothing. Created and destroyed on the message thread; the parameter
// callback may come from any thread and is moved to the message thread.

#include "shared/IProcessorStateController.h"
#include "shared/threading/CoalescedUpdate.h"
#include "state/ScopedParameterListener.h"
#include "ui/views/widgets/ComboBoxItemList.h"
#include "ui/views/widgets/ComboBoxView.h"

namespace brisel
{

class DistanceAttSelectView : public ComboBoxView,
                              public juce::ComboBox::Listener,
                              public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** curveParameterId: DistanceGainAttCurve or DistanceEqGainAttCurve. */
    DistanceAttSelectView(IProcessorStateController& controller, const juce::String& curveParameterId);
    ~DistanceAttSelectView() override;

    void replaceOptions();

    void comboBoxChanged(juce::ComboBox* box) override;
    void parameterChanged(const juce::String& id, float newValue) override;

private:
    int getItemIdOfCurrentCurve() const;

    const juce::String curveParameterId;
    IProcessorStateController& controller;
    ComboBoxItemList<DistanceAttenuationType> items;
    // Made here on the message thread; parameter callbacks on other threads only copy it.
    const juce::WeakReference<juce::Component> weakThis{this};
    CoalescedUpdate pendingUpdate;
    ScopedParameterListener parameterListener; // last: removed before anything it reaches

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DistanceAttSelectView)
};

} // namespace brisel
