// The hosted plug-in's parameters by identifier, and the reading of typed values.
#include "PluginParameters.h"

#include "Vst3Host.h"

#include "NumberText.h"

#include <shared/ParameterIds.h>

#include <cmath>
#include <stdexcept>

namespace brisel::render
{
namespace
{
// Only these identifiers are looked up. Their order is the order of describeAll's lines and of the
// list in get's error, and any the plug-in lacks are skipped by the constructor.
const juce::String* const knownIds[] = {
    &ParameterIds::wChannelGain,
    &ParameterIds::masterGain,
    &ParameterIds::transcodingOrder,
    &ParameterIds::panner3DX,
    &ParameterIds::panner3DY,
    &ParameterIds::panner3DZ,
    &ParameterIds::panner3DYaw,
    &ParameterIds::panner3DPitch,
    &ParameterIds::panner3DRoll,
    &ParameterIds::width,
    &ParameterIds::height,
    &ParameterIds::depth,
    &ParameterIds::widthHeightLink,
    &ParameterIds::heightDepthLink,
    &ParameterIds::depthWidthLink,
    &ParameterIds::distanceGainAttStart,
    &ParameterIds::distanceGainAttEnd,
    &ParameterIds::distanceGainAttCurve,
    &ParameterIds::distanceEqGainAttStart,
    &ParameterIds::distanceEqGainAttEnd,
    &ParameterIds::distanceEqGainAttCurve,
    &ParameterIds::distanceAttLink,
    &ParameterIds::inputChannelConfig,
    &ParameterIds::outputChannelConfig,
};

// Labels exist only for discrete parameters with at least two steps, and step s is read at
// s/(steps-1). For example, 3 steps are read at 0, 0.5 and 1. An empty result sends the text to
// the number reading instead.
juce::StringArray labelsOf(const juce::AudioProcessorParameter& parameter)
{
    juce::StringArray labels;
    const auto steps = parameter.getNumSteps();
    if (parameter.isDiscrete() && steps >= 2)
        for (int step = 0; step < steps; ++step)
            labels.add(parameter.getText(static_cast<float>(step) / static_cast<float>(steps - 1), 128));
    return labels;
}

float labelValue(const juce::AudioProcessorParameter& parameter, const juce::StringArray& labels,
                 const juce::String& id, const juce::String& text)
{
    // The match ignores case, so "stereo" finds "Stereo". Because labelsOf gives two or more
    // labels, the division below is never by zero: index 1 of 2 labels gives 1.0.
    const auto index = labels.indexOf(text, true);
    if (index < 0)
        throw std::runtime_error("\"" + text.toStdString() + "\" is not a value of " + id.toStdString() +
                                 "; choose one of " + labels.joinIntoString(", ").toStdString());
    return static_cast<float>(index) / static_cast<float>(labels.size() - 1);
}

// The hosted parameter knows only normalised values; the plug-in's own text-to-value reads the number
// and clamps it to the range, so a value is out of range when a small step back inwards still clamps.
float numberValue(const juce::AudioProcessorParameter& parameter, const juce::String& id,
                  const juce::String& text)
{
    const auto number = parseNumber(text);
    if (!number)
        throw std::runtime_error(id.toStdString() + " needs a number in its own unit, got \"" +
                                 text.toStdString() + "\"");

    const auto normalisedOf = [&parameter](double value)
    { return parameter.getValueForText(juce::String(value)); };
    const auto normalised = normalisedOf(*number);
    // The step grows with the number: 20 gives 0.02, while 0.5 gives the floor of 0.001.
    const auto step = 1.0e-3 * juce::jmax(1.0, std::abs(*number));
    // A value exactly at the minimum reads as 0, but a step inward reads above 0, so it is
    // accepted. A value below the minimum reads as 0 both times and is refused. The maximum is
    // tested the same way from above.
    if ((normalised <= 0.0f && normalisedOf(*number + step) <= 0.0f) ||
        (normalised >= 1.0f && normalisedOf(*number - step) >= 1.0f))
        throw std::runtime_error(text.toStdString() + " is outside the range of " + id.toStdString() +
                                 " (the plug-in shows it as " + parameter.getText(0.0f, 128).toStdString() +
                                 " to " + parameter.getText(1.0f, 128).toStdString() + ")");
    return normalised;
}
} // namespace

// Entries hold raw pointers to the plug-in's parameters, so the plug-in must outlive this object.
PluginParameters::PluginParameters(juce::AudioPluginInstance& plugin)
{
    for (const auto* id : knownIds)
        if (auto* parameter = hosting::findParameter(plugin, *id))
            entries.push_back({*id, parameter});
}

// A linear search. On a miss the loop has gathered every identifier, so the error lists all of
// them.
juce::AudioProcessorParameter& PluginParameters::get(const juce::String& id) const
{
    juce::StringArray known;
    for (const auto& entry : entries)
    {
        if (entry.id == id)
            return *entry.parameter;
        known.add(entry.id);
    }
    throw std::runtime_error("unknown parameter \"" + id.toStdString() + "\"; the plug-in's parameters are " +
                             known.joinIntoString(", ").toStdString());
}

// Labels win when the parameter has them. Otherwise the text must be a number in the parameter's
// unit.
float PluginParameters::normalisedValue(const juce::String& id, const juce::String& text) const
{
    const auto& parameter = get(id);
    const auto labels = labelsOf(parameter);
    return labels.isEmpty() ? numberValue(parameter, id, text) : labelValue(parameter, labels, id, text);
}

juce::String PluginParameters::describeAll() const
{
    juce::String description;
    for (const auto& entry : entries)
    {
        const auto labels = labelsOf(*entry.parameter);
        // Fixed widths of 24 and 30 characters line up the identifier, name and current value in
        // columns.
        description << entry.id.paddedRight(' ', 24) << entry.parameter->getName(64).paddedRight(' ', 30)
                    << entry.parameter->getCurrentValueAsText();
        if (labels.isEmpty())
            description << "  (" << entry.parameter->getText(0.0f, 64) << " to "
                        << entry.parameter->getText(1.0f, 64) << ")";
        else
            description << "  [" << labels.joinIntoString(", ") << "]";
        description << "\n";
    }
    return description;
}
} // namespace brisel::render
