/*
 * Keeps the layout selector in step with three sources. Provider broadcasts rebuild the list,
 * layout parameter callbacks reselect the current layout on the message thread, and the box's own
 * changes write the chosen layout back. A write happens only when the selection maps to a layout
 * that differs from the current one.
 */
#include "ui/views/widgets/ChannelConfigSelect.h"

#include "shared/ParameterIds.h"

namespace brisel
{

namespace
{
const juce::String& parameterIdOf(SpeakerLayout::IOType side)
{
    return side == SpeakerLayout::input ? ParameterIds::inputChannelConfig : ParameterIds::outputChannelConfig;
}
} // namespace

ChannelConfigSelect::ChannelConfigSelect(IProcessorStateController& c, IPreferredChannelConfigProvider& configs,
                                         SpeakerLayout::IOType io)
    : controller(c), channelConfigs(configs), side(io), parameterListener(c, *this, {parameterIdOf(io)})
{
    const juce::String noChoices = side == SpeakerLayout::input ? "No Input" : "No Output";
    getComboBox().setTextWhenNoChoicesAvailable(noChoices);
    getComboBox().setTextWhenNothingSelected(noChoices);
    channelConfigs.addChangeListener(this);
    getComboBox().setTitle(controller.getParameterName(parameterIdOf(io)));
    replaceOptions();
    getComboBox().addListener(this);
}

ChannelConfigSelect::~ChannelConfigSelect()
{
    channelConfigs.removeChangeListener(this);
    getComboBox().removeListener(this);
}

void ChannelConfigSelect::replaceOptions()
{
    std::vector<ComboBoxItemList<SpeakerLayout::ID>::Entry> entries;
    for (const auto id : channelConfigs.getPreferredChannelConfigList(side))
        entries.push_back({id, SpeakerLayout::getLabel(id)});
    items = ComboBoxItemList<SpeakerLayout::ID>(std::move(entries));

    // If the current layout is not listed, getItemIdOfValue gives 1, so the first layout is
    // selected and the async notification reaches comboBoxChanged, which writes it because it
    // differs. With an empty list, item 1 maps to no value and nothing is written.
    showItems(items.getLabels(), items.getItemIdOfValue(controller.getCurrentChannelConfig(side)));
}

void ChannelConfigSelect::changeListenerCallback(juce::ChangeBroadcaster*)
{
    replaceOptions();
}

void ChannelConfigSelect::comboBoxChanged(juce::ComboBox*)
{
    // Nothing selected (no layout fits the bus), or the layout already set (the box was only filled):
    // the host hears nothing.
    const auto layout = items.getValueOfItemId(getComboBox().getSelectedId());
    if (!layout || *layout == controller.getCurrentChannelConfig(side))
        return;

    controller.beginChannelConfigChange(side);
    // The guard ends the gesture even if setChannelConfig throws.
    const juce::ScopeGuard endGesture{[this] { controller.endChannelConfigChange(side); }};
    controller.setChannelConfig(side, *layout);
}

void ChannelConfigSelect::parameterChanged(const juce::String&, float)
{
    // The weak reference lets a request that arrives after the view is gone be dropped.
    pendingUpdate.request(weakThis, [this] { showCurrentLayout(); });
}

void ChannelConfigSelect::showCurrentLayout()
{
    getComboBox().setSelectedId(items.getItemIdOfValue(controller.getCurrentChannelConfig(side)),
                                juce::dontSendNotification);
}

} // namespace brisel
