#pragma once

// The input or output layout selector: lists the layouts the host's bus can carry (the
// preferred-configuration source, refreshed on each of its broadcasts), writes the user's choice
// through the controller in one gesture, and follows every later change of the layout parameter
// without writing it back. After construction and after each new list, a layout the bus cannot carry
// is moved to the first one it can; a layout that fits is not written again. With no layout at all
// the box shows "No Input" or "No Output" and writes nothing. Created and destroyed on the message
// thread; the parameter callback may come from any thread and is moved to the message thread.

#include "shared/IPreferredChannelConfigProvider.h"
#include "shared/IProcessorStateController.h"
#include "shared/threading/CoalescedUpdate.h"
#include "state/ScopedParameterListener.h"
#include "ui/views/widgets/ComboBoxItemList.h"
#include "ui/views/widgets/ComboBoxView.h"

namespace brisel
{

class ChannelConfigSelect : public ComboBoxView,
                            public juce::ChangeListener,
                            public juce::ComboBox::Listener,
                            public juce::AudioProcessorValueTreeState::Listener
{
public:
    ChannelConfigSelect(IProcessorStateController& controller, IPreferredChannelConfigProvider& channelConfigs,
                        SpeakerLayout::IOType side);
    ~ChannelConfigSelect() override;

    /** Lists the preferred layouts again and selects the current one (or the first). */
    void replaceOptions();

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void parameterChanged(const juce::String& id, float newValue) override;

private:
    void showCurrentLayout();

    IProcessorStateController& controller;
    IPreferredChannelConfigProvider& channelConfigs;
    ComboBoxItemList<SpeakerLayout::ID> items;
    const SpeakerLayout::IOType side;
    // Made here on the message thread; parameter callbacks on other threads only copy it.
    const juce::WeakReference<juce::Component> weakThis{this};
    CoalescedUpdate pendingUpdate;
    ScopedParameterListener parameterListener; // last: removed before anything it reaches

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelConfigSelect)
};

} // namespace brisel
