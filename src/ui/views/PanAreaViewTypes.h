#pragma once

// Registers the script types of the pan areas ("LeftPanAreaView") with the view kit, replacing the
// placeholder of the same name. The controller must outlive the views. Message thread.

#include "state/IProcessorStateController.h"
#include "ui/kit/ViewManager.h"

namespace brisel
{

void registerPanAreaViewTypes(blueprint::ViewManager& viewManager, IProcessorStateController& controller);

} // namespace brisel
