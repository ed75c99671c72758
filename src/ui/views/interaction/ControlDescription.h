#pragma once
// How the value widgets name their values for people: the unit spoken after a value text, one
// keyboard step, and the tooltip that puts name, value and the way back to the default together.
// One table for every parameter a widget edits. Constant data and pure functions; any thread.

#include <juce_core/juce_core.h>

namespace brisel::controls
{

struct ValueDescription
{
    /** Follows the value text: "degrees", "dB", "m"; empty for a plain number. */
    juce::String unit;
    /** One arrow-key step in the value's own units (radians for angles held in radians). */
    float keyStep = 0.0f;
};

/** The description of a parameter's value (ParameterIds); no unit and no step for an identifier
    that has none. */
const ValueDescription& describeParameter(const juce::String& paramId);

/** The spherical coordinates the position labels edit: angles in radians, the radius in metres. */
const ValueDescription& azimuthOrElevation();
const ValueDescription& radius();

/** "90 degrees", "-3.0 dB" (a text that already ends in its unit gets a space before it), "1.5". */
juce::String withUnit(const juce::String& valueText, const juce::String& unit);

/** "Azimuth: 90 degrees", followed on a second line by how to reset it when it can be reset. */
juce::String tooltip(const juce::String& title, const juce::String& valueText, bool resettable);

/** The second line of a resettable control's tooltip. */
extern const char* const resetHint;

} // namespace brisel::controls
