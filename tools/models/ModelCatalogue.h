#pragma once
// The nine models of the 3-D view's ambisonic field picture, by part number, with how each is made and
// the box it fills. Building is deterministic. Any thread.

#include "ModelMesh.h"

#include <functional>

namespace models
{

struct ModelDefinition
{
    const char* fileName; // as embedded, e.g. "smallRing.obj"
    juce::String description;
    std::function<ModelMesh()> build;
    Extent extent; // before the view's 0.2 scaling
};

/** Parts 0 to 8 in order. */
std::vector<ModelDefinition> modelCatalogue();

/** The model fitted to its extent and written as OBJ text. */
juce::String objText(const ModelDefinition& model);

} // namespace models
