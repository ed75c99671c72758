/*
 * Registers two script view types with the view manager, each with a factory that builds the view
 * and pairs it with a layout node made for it. The factories capture the controller and config
 * tree by reference, so both must outlive every view the manager later creates.
 */
#include "ui/views/PanAreaViewTypes.h"

#include "ui/views/LeftPanAreaView.h"
#include "ui/views/RightPanAreaView.h"

namespace brisel
{

namespace
{
template <typename ViewType>
blueprint::ViewManager::ViewPair withLayoutNode(std::unique_ptr<ViewType> view)
{
    // The shadow view takes the raw pointer here, before ownership of the view moves into the pair
    // on the next line.
    auto shadow = std::make_unique<blueprint::ShadowView>(view.get());
    return blueprint::ViewManager::ViewPair(std::move(view), std::move(shadow));
}
} // namespace

void registerPanAreaViewTypes(blueprint::ViewManager& viewManager, IProcessorStateController& controller,
                              juce::ValueTree& configTree, juce::OpenGLContext* glContext)
{
    viewManager.registerViewType("LeftPanAreaView", [&controller]
                                 { return withLayoutNode(std::make_unique<LeftPanAreaView>(controller)); });
    viewManager.registerViewType(
        "RightPanAreaView", [&controller, &configTree, glContext]
        { return withLayoutNode(std::make_unique<RightPanAreaView>(controller, configTree, glContext)); });
}

} // namespace brisel
