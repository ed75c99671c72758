// The plug-in's 24 parameters: kinds, ranges, defaults, value texts and host order.
#include "state/ApvtsManager.h"

#include "shared/AttenuationType.h"
#include "shared/ParameterIds.h"
#include "shared/SceneGeometry.h"
#include "state/UnautomatableParameter.h"
#include "state/ValueTexts.h"

namespace brisel
{
namespace
{
using TextFunction = std::function<juce::String(float, int)>;
using UnautomatableFloat = UnautomatableParameter<juce::AudioParameterFloat>;
using UnautomatableChoice = UnautomatableParameter<juce::AudioParameterChoice>;

// This is the upper limit of both attenuation starts.
constexpr float sceneCornerDistance = static_cast<float>(scene::cornerDistance);
constexpr float positionLimit = static_cast<float>(scene::halfWidth);
// Ends may reach further than starts, up to 20.
constexpr float maximumAttenuationEnd = 20.0f;
constexpr float pi = juce::MathConstants<float>::pi;

juce::ParameterID makeId(const juce::String& id)
{
    // Every parameter gets version hint 0.
    return {id, 0};
}

// The default type gives an automatable float, and UnautomatableFloat is passed for the
// attenuation distances. The range is linear with no step, and toText formats the value shown to
// the host.
template <typename Parameter = juce::AudioParameterFloat>
std::unique_ptr<Parameter> makeFloat(const juce::String& id, const juce::String& name, float minimum,
                                     float maximum, float defaultValue, TextFunction toText)
{
    return std::make_unique<Parameter>(
        makeId(id), name, juce::NormalisableRange<float>(minimum, maximum), defaultValue,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction(toText));
}

std::unique_ptr<juce::AudioParameterBool> makeBool(const juce::String& id, const juce::String& name)
{
    // Every switch defaults to off.
    return std::make_unique<juce::AudioParameterBool>(makeId(id), name, false);
}

// Every choice parameter, the curves and the layouts alike, is made unautomatable.
std::unique_ptr<UnautomatableChoice> makeChoice(const juce::String& id, const juce::String& name,
                                                const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<UnautomatableChoice>(makeId(id), name, choices, defaultIndex);
}

TextFunction fixedText(int decimals)
{
    // The decimal count is captured, and the length argument is ignored.
    return [decimals](float value, int) { return ValueTexts::fixed(value, decimals); };
}

juce::String degreesText(float radians, int)
{
    // Yaw, pitch and roll are stored in radians, from -pi to pi, and shown in whole degrees.
    return ValueTexts::wholeDegrees(static_cast<double>(radians));
}

juce::StringArray layoutLabels(SpeakerLayout::IOType io)
{
    juce::StringArray labels;
    // Labels follow the supported list's order, so a choice index equals the layout's position in
    // that list. ChannelConfigParameters rebuilds the table from index to layout out of these
    // labels.
    for (const auto id : SpeakerLayout::getSupportedChannelConfigList(io))
        labels.add(SpeakerLayout::getLabel(id));
    return labels;
}

std::unique_ptr<UnautomatableChoice> makeLayoutChoice(const juce::String& id, const juce::String& name,
                                                      SpeakerLayout::IOType io,
                                                      SpeakerLayout::ID defaultLayout)
{
    // The default index is the default layout's position in the supported list.
    return makeChoice(id, name, layoutLabels(io),
                      SpeakerLayout::getSupportedChannelConfigIndexById(defaultLayout, io));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout ApvtsManager::createParameterLayout()
{
    const auto curveChoices = attenuationtype::getDistanceTypeChoices();
    // Both curves default to the cosine choice.
    const auto defaultCurve = attenuationtype::getChoiceIndex(DistanceAttenuationType::cosine);
    // The default end lies 10% past the corner distance, which is the highest a start can go, so
    // the default end is above every possible start.
    const auto defaultAttenuationEnd = sceneCornerDistance * 1.1f;

    // All the parameters sit in this one group, in the order of the addChild arguments.
    auto group = std::make_unique<juce::AudioProcessorParameterGroup>("Gropup", "Global", "|");
    // wChannelGain is shown to the host as Density. Transcoding order runs from 1 to 7 and
    // defaults to the highest. The positions span the scene cube, and the scales run from 0 to 3
    // with a default of 1.
    group->addChild(
        makeFloat(ParameterIds::wChannelGain, "Density", -3.0f, 0.0f, 0.0f,
                  [](float value, int) { return juce::String(value, 1); }),
        makeFloat(ParameterIds::masterGain, "Master Gain", -20.0f, 12.0f, 0.0f,
                  [](float value, int) { return ValueTexts::decibels(value); }),
        std::make_unique<juce::AudioParameterInt>(
            makeId(ParameterIds::transcodingOrder), "Transcoding Ambisonic Order", 1, 7, 7,
            juce::AudioParameterIntAttributes().withStringFromValueFunction(
                [](int value, int) { return juce::String(static_cast<float>(value)); })),
        makeFloat(ParameterIds::panner3DX, "X", -positionLimit, positionLimit, 0.0f, fixedText(2)),
        makeFloat(ParameterIds::panner3DY, "Y", -positionLimit, positionLimit, 0.0f, fixedText(2)),
        makeFloat(ParameterIds::panner3DZ, "Z", -positionLimit, positionLimit, 0.0f, fixedText(2)),
        makeFloat(ParameterIds::panner3DYaw, "Yaw", -pi, pi, 0.0f, degreesText),
        makeFloat(ParameterIds::panner3DPitch, "Pitch", -pi, pi, 0.0f, degreesText),
        makeFloat(ParameterIds::panner3DRoll, "Roll", -pi, pi, 0.0f, degreesText),
        makeFloat(ParameterIds::width, "Width", 0.0f, 3.0f, 1.0f, fixedText(1)),
        makeFloat(ParameterIds::height, "Height", 0.0f, 3.0f, 1.0f, fixedText(1)),
        makeFloat(ParameterIds::depth, "Depth", 0.0f, 3.0f, 1.0f, fixedText(1)),
        makeBool(ParameterIds::widthHeightLink, "Width Height Link"),
        makeBool(ParameterIds::heightDepthLink, "Height Depth Link"),
        makeBool(ParameterIds::depthWidthLink, "Depth Width Link"),
        makeFloat<UnautomatableFloat>(ParameterIds::distanceGainAttStart, "Gain Attenuation Start", 0.0f,
                                      sceneCornerDistance, 1.0f, fixedText(2)),
        makeFloat<UnautomatableFloat>(ParameterIds::distanceGainAttEnd, "Gain Attenuation End", 0.0f,
                                      maximumAttenuationEnd, defaultAttenuationEnd, fixedText(2)),
        makeChoice(ParameterIds::distanceGainAttCurve, "Gain Attenuation Curve", curveChoices, defaultCurve),
        makeFloat<UnautomatableFloat>(ParameterIds::distanceEqGainAttStart, "EQ Attenuation Start", 0.0f,
                                      sceneCornerDistance, 1.0f, fixedText(2)),
        makeFloat<UnautomatableFloat>(ParameterIds::distanceEqGainAttEnd, "EQ Attenuation End", 0.0f,
                                      maximumAttenuationEnd, defaultAttenuationEnd, fixedText(2)),
        makeChoice(ParameterIds::distanceEqGainAttCurve, "EQ Attenuation Curve", curveChoices, defaultCurve),
        makeBool(ParameterIds::distanceAttLink, "Distance Attenuation Link"),
        makeLayoutChoice(ParameterIds::inputChannelConfig, "Input Channel Config", SpeakerLayout::input,
                         SpeakerLayout::monoInput),
        makeLayoutChoice(ParameterIds::outputChannelConfig, "Output Channel Config", SpeakerLayout::output,
                         SpeakerLayout::binaural));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The layout takes ownership of the group.
    layout.add(std::move(group));
    return layout;
}

} // namespace brisel
