#pragma once

// The switch of DistanceAttLink: turning it on copies the gain attenuation curve, start and end to
// the EQ attenuation; turning it off copies nothing. Message thread only.

#include "ui/views/widgets/LinkSwitch.h"

namespace brisel
{

class DistanceAttLinkSwitch : public LinkSwitch
{
public:
    using LinkSwitch::LinkSwitch;

    void afterSetParameterValue(bool newValue) override;
    void syncLinkedParameters();
};

} // namespace brisel
