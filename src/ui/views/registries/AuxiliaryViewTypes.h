#pragma once
// Registers the editor's views that are bound to no parameter (meters, skin, mode switches, about
// screen, help button, logo, modal veil) with the script's view manager. Message thread only.

#include "ui/kit/ViewManager.h"

#include <juce_opengl/juce_opengl.h>

namespace brisel
{

class IOLevelProviderInterface;

/** What the auxiliary views are built with; everything must outlive the views. */
struct AuxiliaryViewSources
{
    IOLevelProviderInterface& levels;
    juce::ValueTree& configTree;
    juce::OpenGLContext* glContext;
};

/** Replaces the factories of the auxiliary view types. */
void registerAuxiliaryViewTypes(blueprint::ViewManager& viewManager, const AuxiliaryViewSources& sources);

} // namespace brisel
