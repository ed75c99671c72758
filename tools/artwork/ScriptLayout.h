#pragma once
// The interface script laid out through the view kit, as the editor lays it out, with plain views in
// place of the native ones: where each native element sits in a window of a given size. The artwork is
// drawn from this, so a change of the script moves the artwork with it. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace artwork
{

/** One native element of the laid-out script: its type name, bounds in window pixels, script properties. */
struct LaidOutElement
{
    juce::String type;
    juce::Rectangle<float> bounds;
    juce::NamedValueSet props;

    juce::String prop(const char* name) const { return props[name].toString(); }
};

struct ScriptLayout
{
    juce::Rectangle<int> window;
    std::vector<LaidOutElement> elements; // in tree order

    /** Every element of this type, in tree order. */
    std::vector<LaidOutElement> ofType(const juce::String& type) const;
    /** The first element of this type whose property `name` equals value; throws std::out_of_range. */
    const LaidOutElement& find(const juce::String& type, const char* name = nullptr,
                               const juce::String& value = {}) const;
};

/** Runs the embedded interface script in the given mode in a window of this size; throws
    std::runtime_error when the script cannot run. */
ScriptLayout layOutInterfaceScript(bool advanced, juce::Rectangle<int> window);

} // namespace artwork
