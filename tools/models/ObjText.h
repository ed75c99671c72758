#pragma once
// Writes a generated model as the OBJ text the editor embeds: a header comment, one "g" line, the
// vertices and the triangles by vertex number. The same mesh always gives the same text. Any thread.

#include "ModelMesh.h"

namespace models
{

juce::String writeObjText(const ModelMesh& mesh, const juce::String& groupName,
                          const juce::String& description);

} // namespace models
