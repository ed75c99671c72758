#pragma once

// Registers the script types of the pan areas ("LeftPanAreaView", "RightPanAreaView") with the view
// kit, replacing the placeholders of the same names. The controller, the configuration tree and the
// OpenGL context must outlive the views. Message thread.

#include "shared/IProcessorStateController.h"
#include "ui/kit/ViewManager.h"

#include <juce_opengl/juce_opengl.h>

namespace brisel
{

void registerPanAreaViewTypes(blueprint::ViewManager& viewManager, IProcessorStateController& controller,
                              juce::ValueTree& configTree, juce::OpenGLContext* glContext);

} // namespace brisel
