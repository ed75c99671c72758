/*
 * A combo box for one curve parameter. Its items come from the distance-type label table, and the
 * selection is matched to the parameter by its text. User choices go to the controller's
 * setAttCurve inside a begin and end gesture.
 */
#include "ui/views/widgets/DistanceAttSelectView.h"

namespace brisel
{

DistanceAttSelectView::DistanceAttSelectView(IProcessorStateController& c, const juce::String& curveId)
    : curveParameterId(curveId), controller(c), parameterListener(c, *this, {curveId})
{
    getComboBox().setTextWhenNoChoicesAvailable("No Curve");
    getComboBox().setTitle(controller.getParameterName(curveId));
    // showItems notifies asynchronously, so the listener added next still hears of this selection.
    // comboBoxChanged drops it because it equals the current curve.
    replaceOptions();
    getComboBox().addListener(this);
}

DistanceAttSelectView::~DistanceAttSelectView()
{
    getComboBox().removeListener(this);
}

void DistanceAttSelectView::replaceOptions()
{
    std::vector<ComboBoxItemList<DistanceAttenuationType>::Entry> entries;
    for (const auto& row : attenuationtype::distancetypeLabel)
        entries.push_back({row.type, row.text});
    items = ComboBoxItemList<DistanceAttenuationType>(std::move(entries));

    showItems(items.getLabels(), getItemIdOfCurrentCurve());
}

int DistanceAttSelectView::getItemIdOfCurrentCurve() const
{
    // Matches by displayed text, not by parameter value.
    const auto text = controller.getTextParameterValue(curveParameterId);
    for (const auto& entry : items.getEntries())
        if (entry.label == text)
            return items.getItemIdOfValue(entry.value);
    // Text that matches no label falls back to item 1, the first entry.
    return 1;
}

void DistanceAttSelectView::comboBoxChanged(juce::ComboBox*)
{
    // The box filled at construction shows the current curve: nothing to tell the host.
    const auto type = items.getValueOfItemId(getComboBox().getSelectedId());
    // An ID with no type, such as 0 for no selection, or the curve already set, writes nothing.
    if (!type || getComboBox().getSelectedId() == getItemIdOfCurrentCurve())
        return;

    controller.beginChangeGesture(curveParameterId);
    // The guard ends the gesture even if setAttCurve exits by an exception.
    const juce::ScopeGuard endGesture{[this] { controller.endChangeGesture(curveParameterId); }};
    controller.setAttCurve(curveParameterId, *type);
}

void DistanceAttSelectView::parameterChanged(const juce::String&, float)
{
    // Updates without notifying, so following the parameter never reaches comboBoxChanged and
    // writes nothing back.
    pendingUpdate.request(weakThis,
                          [this] { getComboBox().setSelectedId(getItemIdOfCurrentCurve(), juce::dontSendNotification); });
}

} // namespace brisel
