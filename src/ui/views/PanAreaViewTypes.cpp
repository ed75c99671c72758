#include "ui/views/PanAreaViewTypes.h"

#include "ui/views/LeftPanAreaView.h"

namespace brisel
{

void registerPanAreaViewTypes(blueprint::ViewManager& viewManager, IProcessorStateController& controller)
{
    viewManager.registerViewType("LeftPanAreaView",
                                 [&controller]
                                 {
                                     auto view = std::make_unique<LeftPanAreaView>(controller);
                                     auto shadow = std::make_unique<blueprint::ShadowView>(view.get());
                                     return blueprint::ViewManager::ViewPair(std::move(view),
                                                                             std::move(shadow));
                                 });
}

} // namespace brisel
