/*
 * Looks up each parameter's unit and keyboard step in a table built on first use, and formats
 * value texts and tooltips from them. Every lookup returns a reference to a static, so callers may
 * keep it.
 */
#include "ui/views/interaction/ControlDescription.h"

#include "shared/ParameterIds.h"

#include <map>

namespace brisel::controls
{

namespace
{
const juce::String degrees = "degrees", metres = "m", decibels = "dB";
// One degree in radians, about 0.01745, because the angle parameters are held in radians.
const float oneDegree = juce::degreesToRadians(1.0f);

const std::map<juce::String, ValueDescription>& parameterTable()
{
    using namespace ParameterIds;
    static const std::map<juce::String, ValueDescription> table{
        {wChannelGain, {{}, 0.1f}},
        {masterGain, {decibels, 1.0f}},
        {transcodingOrder, {{}, 1.0f}},
        {panner3DX, {metres, 0.1f}},
        {panner3DY, {metres, 0.1f}},
        {panner3DZ, {metres, 0.1f}},
        {panner3DYaw, {degrees, oneDegree}},
        {panner3DPitch, {degrees, oneDegree}},
        {panner3DRoll, {degrees, oneDegree}},
        {width, {{}, 0.1f}},
        {height, {{}, 0.1f}},
        {depth, {{}, 0.1f}},
        {distanceGainAttStart, {metres, 0.1f}},
        {distanceGainAttEnd, {metres, 0.1f}},
        {distanceEqGainAttStart, {metres, 0.1f}},
        {distanceEqGainAttEnd, {metres, 0.1f}},
    };
    return table;
}
} // namespace

const char* const resetHint = "Double-click or Ctrl-click to reset";

const ValueDescription& describeParameter(const juce::String& paramId)
{
    // Identifiers not in the table get an empty unit and a step of 0.
    static const ValueDescription none{{}, 0.0f};
    const auto& table = parameterTable();
    const auto found = table.find(paramId);
    return found == table.end() ? none : found->second;
}

const ValueDescription& azimuthOrElevation()
{
    static const ValueDescription angle{degrees, oneDegree};
    return angle;
}

const ValueDescription& radius()
{
    static const ValueDescription distance{metres, 0.1f};
    return distance;
}

juce::String withUnit(const juce::String& valueText, const juce::String& unit)
{
    // An empty unit or empty value text is returned unchanged, so an empty value never becomes a
    // bare unit.
    if (unit.isEmpty() || valueText.isEmpty())
        return valueText;
    // A text already ending in the unit is rebuilt with exactly one space: "-3.0dB" and "-3.0 dB"
    // both give "-3.0 dB".
    if (valueText.endsWith(unit))
        return valueText.dropLastCharacters(unit.length()).trimEnd() + " " + unit;
    return valueText + " " + unit;
}

juce::String tooltip(const juce::String& title, const juce::String& valueText, bool resettable)
{
    // With no value text the tip is the title alone, without a colon.
    auto text = valueText.isEmpty() ? title : title + ": " + valueText;
    if (resettable)
        text << "\n" << resetHint;
    return text;
}

} // namespace brisel::controls
