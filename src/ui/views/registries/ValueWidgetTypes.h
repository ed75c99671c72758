#pragma once

// Registers the script types of the parameter-bound widgets (knobs, labels, selectors, sliders,
// fader, link switches, attenuation plots) with the view kit, replacing any earlier factory of the
// same name. The views keep references to both interfaces, which must outlive them. Message thread.

#include "shared/IPreferredChannelConfigProvider.h"
#include "shared/IProcessorStateController.h"
#include "ui/kit/ViewManager.h"

namespace brisel
{

void registerValueWidgetTypes(blueprint::ViewManager& viewManager, IProcessorStateController& controller,
                              IPreferredChannelConfigProvider& channelConfigs);

} // namespace brisel
