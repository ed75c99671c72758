/*
 * Formats a mesh as OBJ lines: a description and counts as comments, one group line, one "v" line
 * per vertex with five decimals, and one "f" line per triangle.
 */
#include "ObjText.h"

#include <cstdio>

namespace models
{

namespace
{
juce::String number(double value)
{
    // Five decimals are finer than any extent the view shows; rounding to them must not write "-0.00000".
    if (std::abs(value) < 0.000005)
        value = 0.0;
    char text[32];
    std::snprintf(text, sizeof(text), "%.5f", value);
    return text;
}
} // namespace

juce::String writeObjText(const ModelMesh& mesh, const juce::String& groupName,
                          const juce::String& description)
{
    juce::String text;
    text << "# " << description << "\n"
         << "# " << int(mesh.vertices.size()) << " vertices, " << int(mesh.triangles.size())
         << " triangles. Written by tools/models; regenerate instead of editing.\n"
         << "g " << groupName << "\n";
    for (const auto& v : mesh.vertices)
        text << "v " << number(v.x) << " " << number(v.y) << " " << number(v.z) << "\n";
    for (const auto& t : mesh.triangles)
        text << "f " << t[0] + 1 << " " << t[1] + 1 << " " << t[2] + 1 << "\n";
    return text;
}

} // namespace models
