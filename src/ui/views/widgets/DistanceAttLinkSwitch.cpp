/*
 * When the link is switched on, copies the gain attenuation curve, start and end onto their EQ
 * counterparts.
 */
#include "ui/views/widgets/DistanceAttLinkSwitch.h"

#include "shared/ParameterIds.h"

namespace brisel
{

void DistanceAttLinkSwitch::afterSetParameterValue(bool on)
{
    if (on)
        syncLinkedParameters();
}

void DistanceAttLinkSwitch::syncLinkedParameters()
{
    const std::pair<const juce::String*, const juce::String*> copies[] = {
        {&ParameterIds::distanceGainAttCurve, &ParameterIds::distanceEqGainAttCurve},
        {&ParameterIds::distanceGainAttStart, &ParameterIds::distanceEqGainAttStart},
        {&ParameterIds::distanceGainAttEnd, &ParameterIds::distanceEqGainAttEnd},
    };
    for (const auto& [from, to] : copies)
        changeParameterValue(*to, controller.getNormalizedParameterValue(*from));
}

} // namespace brisel
