#pragma once

// The switch of one link between the Width, Height and Depth scales ("WidthHeightLink",
// "HeightDepthLink" or "DepthWidthLink", from the "paramId" prop). Two links on means all three:
// turning a second one on turns on the third, and turning one of three off turns all off. After a
// click the linked scales are copied in line. Message thread only.

#include "ui/views/widgets/LinkSwitch.h"

namespace brisel
{

class ScaleLinkSwitch : public LinkSwitch
{
public:
    using LinkSwitch::LinkSwitch;

    void afterSetParameterValue(bool newValue) override;

    void enableAllLinks();
    void disableAllLinks();
    /** Copies, once per link that is on: Width to Height, Depth to Height, Width to Depth. */
    void syncLinkedParameters();

private:
    void setAllLinks(bool on);
};

} // namespace brisel
