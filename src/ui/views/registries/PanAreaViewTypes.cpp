/*
 * Registers factories for the two pan areas. Each lambda keeps references to the controller and
 * tree plus a copy of the context pointer, and builds a new view per call.
 */
#include "ui/views/registries/PanAreaViewTypes.h"

#include "ui/views/panareas/LeftPanAreaView.h"
#include "ui/views/panareas/RightPanAreaView.h"
#include "ui/views/registries/NativeViewTypes.h"

namespace brisel
{

void registerPanAreaViewTypes(blueprint::ViewManager& viewManager, IProcessorStateController& controller,
                              juce::ValueTree& configTree, juce::OpenGLContext* glContext)
{
    viewManager.registerViewType(
        viewtype::leftPanArea, [&controller]
        { return blueprint::ViewManager::withLayoutNode(std::make_unique<LeftPanAreaView>(controller)); });
    // Only the right area gets the tree and the OpenGL context, which may be null.
    viewManager.registerViewType(
        viewtype::rightPanArea,
        [&controller, &configTree, glContext]
        {
            return blueprint::ViewManager::withLayoutNode(
                std::make_unique<RightPanAreaView>(controller, configTree, glContext));
        });
}

} // namespace brisel
