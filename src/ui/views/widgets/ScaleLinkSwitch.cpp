/*
 * Keeps the three scale links all on or all off once two of them agree. After each switch change
 * it copies the scales along whichever links are on.
 */
#include "ui/views/widgets/ScaleLinkSwitch.h"

#include "shared/ParameterIds.h"

namespace brisel
{

namespace
{
const juce::String* const scaleLinkIds[] = {&ParameterIds::widthHeightLink, &ParameterIds::heightDepthLink,
                                            &ParameterIds::depthWidthLink};
}

void ScaleLinkSwitch::afterSetParameterValue(bool on)
{
    // A count of 2 right after the change means either a second link came on or one of three went
    // off; the new value picks which, leaving three links on or none.
    if (controller.getLinkedScaleCount() == 2)
        setAllLinks(on);
    syncLinkedParameters();
}

void ScaleLinkSwitch::enableAllLinks()
{
    setAllLinks(true);
}

void ScaleLinkSwitch::disableAllLinks()
{
    setAllLinks(false);
}

void ScaleLinkSwitch::setAllLinks(bool on)
{
    // All three gestures open before any value is set, and close only after all are set.
    for (const auto* id : scaleLinkIds)
        controller.beginChangeGesture(*id);
    for (const auto* id : scaleLinkIds)
        controller.setBoolValueNotifyingHost(*id, on);
    for (const auto* id : scaleLinkIds)
        controller.endChangeGesture(*id);
}

void ScaleLinkSwitch::syncLinkedParameters()
{
    const auto copy = [this](const juce::String& from, const juce::String& to)
    { changeParameterValue(to, controller.getNormalizedParameterValue(from)); };

    // With all three on, the second pass settles Height and Depth on the Width value.
    for (int pass = 0; pass < controller.getLinkedScaleCount(); ++pass)
    {
        // Example with all links on and Width 0.2, Height 0.5, Depth 0.8: the first pass leaves
        // Height 0.8 and Depth 0.2, and the second sets Height to 0.2.
        if (controller.getBoolParameterValue(ParameterIds::widthHeightLink))
            copy(ParameterIds::width, ParameterIds::height);
        if (controller.getBoolParameterValue(ParameterIds::heightDepthLink))
            copy(ParameterIds::depth, ParameterIds::height);
        if (controller.getBoolParameterValue(ParameterIds::depthWidthLink))
            copy(ParameterIds::width, ParameterIds::depth);
    }
}

} // namespace brisel
