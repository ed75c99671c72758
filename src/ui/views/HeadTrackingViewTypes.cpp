/*
 * Registers "HeadTrackingView", whose factory builds the head-tracking panel from the tree,
 * tracker and orientation and pairs it with a new layout node.
 */
#include "ui/views/HeadTrackingViewTypes.h"

#include "ui/kit/ShadowView.h"
#include "ui/views/HeadTrackingView.h"

namespace brisel
{

void registerHeadTrackingViewType(blueprint::ViewManager& viewManager, juce::ValueTree& configTree,
                                  IHeadTrackerController& tracker, const IHeadOrientationProvider& orientation)
{
    viewManager.registerViewType("HeadTrackingView",
                                 [&configTree, &tracker, &orientation]
                                 {
                                     auto view = std::make_unique<HeadTrackingView>(configTree, tracker, orientation);
                                     auto shadow = std::make_unique<blueprint::ShadowView>(view.get());
                                     return blueprint::ViewManager::ViewPair(std::move(view), std::move(shadow));
                                 });
}

} // namespace brisel
