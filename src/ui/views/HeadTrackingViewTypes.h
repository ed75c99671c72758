#pragma once
// Registers the script type "HeadTrackingView" (the head-tracking panel) with the view kit. The views keep
// references to the tree, the tracker and the orientation, which must outlive them. Message thread only.

#include "state/IHeadOrientationProvider.h"
#include "tracking/IHeadTrackerController.h"
#include "ui/kit/ViewManager.h"

namespace brisel
{

void registerHeadTrackingViewType(blueprint::ViewManager& viewManager, juce::ValueTree& configTree,
                                  IHeadTrackerController& tracker, const IHeadOrientationProvider& orientation);

} // namespace brisel
