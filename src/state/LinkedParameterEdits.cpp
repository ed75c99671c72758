/*
 * Applies edits that change several parameters at once through ParameterAccess. Position edits
 * write all three coordinates, converted from scene units to normalised values. Scale edits write
 * the named scale alone or together with its linked partners, as the three link switches say.
 * Attenuation edits keep each start below its end and, while the distance link is on, write the
 * gain and EQ kinds together. The begin and end methods bracket a group's writes with a host
 * gesture on each parameter of that group.
 */
#include "state/LinkedParameterEdits.h"

#include "shared/ParameterIds.h"
#include "shared/SceneGeometry.h"

#include <vector>

namespace brisel
{
namespace
{
constexpr float sceneHalfWidth = static_cast<float>(scene::halfWidth);
// This is the gap kept between start and end when an edit would meet or cross the other value.
constexpr float attenuationMargin = 0.0001f;

const juce::String* const positionIds[] = {&ParameterIds::panner3DX, &ParameterIds::panner3DY,
                                           &ParameterIds::panner3DZ};
const juce::String* const scaleIds[] = {&ParameterIds::width, &ParameterIds::height, &ParameterIds::depth};
} // namespace

void LinkedParameterEdits::beginPositionChange()
{
    for (const auto* id : positionIds)
        parameters.beginGesture(*id);
}

void LinkedParameterEdits::endPositionChange()
{
    for (const auto* id : positionIds)
        parameters.endGesture(*id);
}

void LinkedParameterEdits::setPosition(const juce::Vector3D<double>& position)
{
    const double coordinates[] = {position.x, position.y, position.z};
    // The scene's -halfWidth maps to 0, 0 maps to 0.5 and +halfWidth maps to 1. Coordinates
    // outside the cube are limited to 0...1 by setNormalisedValue.
    for (size_t axis = 0; axis < 3; ++axis)
        parameters.setNormalisedValue(*positionIds[axis],
                                      (static_cast<float>(coordinates[axis]) + sceneHalfWidth) /
                                          (2.0f * sceneHalfWidth));
}

void LinkedParameterEdits::beginScalesChange()
{
    for (const auto* id : scaleIds)
        parameters.beginGesture(*id);
}

void LinkedParameterEdits::endScalesChange()
{
    for (const auto* id : scaleIds)
        parameters.endGesture(*id);
}

int LinkedParameterEdits::getLinkedScaleCount() const
{
    // Counts the link switches that are on, from 0 to 3.
    return static_cast<int>(parameters.getBool(ParameterIds::widthHeightLink)) +
           static_cast<int>(parameters.getBool(ParameterIds::heightDepthLink)) +
           static_cast<int>(parameters.getBool(ParameterIds::depthWidthLink));
}

void LinkedParameterEdits::setScales(juce::StringRef id, float normalisedValue)
{
    const auto& width = ParameterIds::width;
    const auto& height = ParameterIds::height;
    const auto& depth = ParameterIds::depth;
    // Any identifier other than the three scales is ignored.
    if (width != id && height != id && depth != id)
        return;

    std::vector<const juce::String*> targets;
    // Two or more links join all three scales, because any two pairs share an axis. A single link
    // moves its pair only when the edited scale belongs to it. For example, with only the
    // width-height link on, editing Depth falls through to Depth alone.
    if (getLinkedScaleCount() >= 2)
        targets = {&width, &height, &depth};
    else if (parameters.getBool(ParameterIds::widthHeightLink) && depth != id)
        targets = {&width, &height};
    else if (parameters.getBool(ParameterIds::heightDepthLink) && width != id)
        targets = {&height, &depth};
    else if (parameters.getBool(ParameterIds::depthWidthLink) && height != id)
        targets = {&width, &depth};
    else
        targets = {width == id ? &width : height == id ? &height : &depth};

    // Each target gets the same normalised value, so linked scales end up equal.
    for (const auto* target : targets)
        parameters.setNormalisedValue(*target, normalisedValue);
}

void LinkedParameterEdits::setAttStart(juce::StringRef id, float value)
{
    const juce::String* end = nullptr;
    if (ParameterIds::distanceGainAttStart == id)
        end = &ParameterIds::distanceGainAttEnd;
    else if (ParameterIds::distanceEqGainAttStart == id)
        end = &ParameterIds::distanceEqGainAttEnd;
    else
        return;

    const auto endValue = parameters.getRangedValue(*end);
    // The negated test also catches NaN. An end of 4 turns a start of 5 into 3.9999. With an end
    // of 0 the result falls below the range and is limited to 0 when written.
    if (!(value < endValue))
        value = endValue - attenuationMargin;

    // The start identifiers of both kinds are passed so that a linked edit reaches both starts.
    setAttenuationValue(id, ParameterIds::distanceGainAttStart, ParameterIds::distanceEqGainAttStart, value);
}

void LinkedParameterEdits::setAttEnd(juce::StringRef id, float value)
{
    const juce::String* start = nullptr;
    if (ParameterIds::distanceGainAttEnd == id)
        start = &ParameterIds::distanceGainAttStart;
    else if (ParameterIds::distanceEqGainAttEnd == id)
        start = &ParameterIds::distanceEqGainAttStart;
    else
        return;

    const auto startValue = parameters.getRangedValue(*start);
    // A start of 3 turns an end of 2 into 3.0001, and NaN is caught the same way.
    if (!(value > startValue))
        value = startValue + attenuationMargin;

    setAttenuationValue(id, ParameterIds::distanceGainAttEnd, ParameterIds::distanceEqGainAttEnd, value);
}

void LinkedParameterEdits::setAttenuationValue(juce::StringRef id, const juce::String& gainId,
                                               const juce::String& eqId, float value)
{
    // While the link is on, both kinds take the same value, whichever kind was edited.
    if (parameters.getBool(ParameterIds::distanceAttLink))
    {
        parameters.setRangedValue(gainId, value);
        parameters.setRangedValue(eqId, value);
    }
    else
    {
        parameters.setRangedValue(id, value);
    }
}

void LinkedParameterEdits::setAttCurve(juce::StringRef id, DistanceAttenuationType type)
{
    // A type with no choice index, or an identifier that is not one of the two curves, changes
    // nothing.
    const auto index = attenuationtype::findChoiceIndex(type);
    if (!index || (ParameterIds::distanceGainAttCurve != id && ParameterIds::distanceEqGainAttCurve != id))
        return;

    if (parameters.getBool(ParameterIds::distanceAttLink))
    {
        parameters.setChoiceIndex(ParameterIds::distanceGainAttCurve, *index);
        parameters.setChoiceIndex(ParameterIds::distanceEqGainAttCurve, *index);
    }
    else
    {
        parameters.setChoiceIndex(id, *index);
    }
}

} // namespace brisel
