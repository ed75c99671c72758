#include "ApvtsManager.h"

#include "shared/ParameterIds.h"
#include "shared/SceneGeometry.h"
#include "state/ParameterAvailability.h"
#include "state/ValueTexts.h"

#include <cmath>

namespace brisel
{
namespace
{
constexpr float sceneHalfWidth = static_cast<float>(scene::halfWidth);
constexpr float attenuationMargin = 0.0001f;

const juce::String& channelConfigId(SpeakerLayout::IOType io)
{
    return io == SpeakerLayout::input ? ParameterIds::inputChannelConfig : ParameterIds::outputChannelConfig;
}

const juce::String* const positionIds[] = {&ParameterIds::panner3DX, &ParameterIds::panner3DY,
                                           &ParameterIds::panner3DZ};
const juce::String* const scaleIds[] = {&ParameterIds::width, &ParameterIds::height, &ParameterIds::depth};
} // namespace

ApvtsManager::ApvtsManager(juce::AudioProcessor& processor, IPreferredChannelConfigProvider&,
                           IAudioStateProvider& audioState)
    : apvts(processor, nullptr, "Parameters", createParameterLayout()),
      inputConfig(resolveChannelConfigChoice(SpeakerLayout::input)),
      outputConfig(resolveChannelConfigChoice(SpeakerLayout::output))
{
    rotationMatrixManager = std::make_unique<RotationMatrixManager>(*this);
    sourceGroupPositionManager =
        std::make_unique<SourceGroupPositionManager>(*rotationMatrixManager, *this, *this, *this);
    sphericalPositionManager = std::make_unique<SphericalPositionManager<double>>(*this);
    distanceAttenuationManager =
        std::make_unique<DistanceAttenuationManager>(*sourceGroupPositionManager, *this, audioState);
}

ApvtsManager::~ApvtsManager()
{
    // Each manager unregisters its listeners from the parameter tree, which must still exist.
    distanceAttenuationManager.reset();
    sourceGroupPositionManager.reset();
    sphericalPositionManager.reset();
    rotationMatrixManager.reset();
}

juce::RangedAudioParameter* ApvtsManager::getParameter(juce::StringRef id) const
{
    return apvts.getParameter(id);
}

void ApvtsManager::replaceState(const juce::ValueTree& savedState)
{
    auto state = savedState.createCopy();
    for (auto child : state)
    {
        const auto value = child.getProperty("value");
        if (value.isVoid() || std::isfinite(static_cast<double>(value)))
            continue;

        if (auto* parameter = getParameter(child.getProperty("id").toString()))
            child.setProperty("value", parameter->convertFrom0to1(parameter->getValue()), nullptr);
        else
            child.removeProperty("value", nullptr);
    }
    apvts.replaceState(state);
}

//==================================================================================================
float ApvtsManager::getRangedParameterValue(juce::String id) const
{
    if (auto* parameter = getParameter(id))
        return parameter->getNormalisableRange().convertFrom0to1(parameter->getValue());
    return 0.0f;
}

int ApvtsManager::getRangedParameterIntValue(juce::String id) const
{
    return juce::roundToInt(getRangedParameterValue(std::move(id)));
}

float ApvtsManager::getNormalizedParameterValue(juce::String id) const
{
    if (auto* parameter = getParameter(id))
        return parameter->getValue();
    return 0.0f;
}

juce::String ApvtsManager::getTextParameterValue(juce::String id) const
{
    if (auto* parameter = getParameter(id))
        return parameter->getCurrentValueAsText();
    return {};
}

float ApvtsManager::getDefaultParameterValue(juce::String id) const
{
    if (auto* parameter = getParameter(id))
        return parameter->getDefaultValue();
    return 0.0f;
}

bool ApvtsManager::getBoolParameterValue(juce::String id) const
{
    return getNormalizedParameterValue(std::move(id)) != 0.0f;
}

const std::atomic<float>* ApvtsManager::getRangedParameterHandle(juce::StringRef id) const
{
    return apvts.getRawParameterValue(id);
}

juce::String ApvtsManager::getParameterName(juce::String id) const
{
    if (auto* parameter = getParameter(id))
        return parameter->getName(100);
    return {};
}

juce::Range<float> ApvtsManager::getParameterRange(juce::String id) const
{
    if (auto* parameter = getParameter(id))
        return parameter->getNormalisableRange().getRange();
    return {};
}

void ApvtsManager::addParameterListener(juce::StringRef id,
                                        juce::AudioProcessorValueTreeState::Listener* listener)
{
    apvts.addParameterListener(id, listener);
}

void ApvtsManager::removeParameterListener(juce::StringRef id,
                                           juce::AudioProcessorValueTreeState::Listener* listener)
{
    apvts.removeParameterListener(id, listener);
}

//==================================================================================================
juce::Vector3D<double> ApvtsManager::getPosition() const
{
    return {static_cast<double>(getX()), static_cast<double>(getY()), static_cast<double>(getZ())};
}

float ApvtsManager::getX() const
{
    return getRangedParameterValue(ParameterIds::panner3DX);
}

float ApvtsManager::getY() const
{
    return getRangedParameterValue(ParameterIds::panner3DY);
}

float ApvtsManager::getZ() const
{
    return getRangedParameterValue(ParameterIds::panner3DZ);
}

ApvtsManager::ChannelConfigChoice ApvtsManager::resolveChannelConfigChoice(SpeakerLayout::IOType io) const
{
    // Always by label: the choice index depends on the supported list.
    ChannelConfigChoice choice;
    const auto id = channelConfigId(io);
    choice.index = getRangedParameterHandle(id);
    if (const auto* parameter = dynamic_cast<const juce::AudioParameterChoice*>(getParameter(id)))
        for (const auto& label : parameter->choices)
            choice.layoutOfIndex.push_back(SpeakerLayout::getID(label, io));
    return choice;
}

SpeakerLayout::ID ApvtsManager::getCurrentChannelConfig(SpeakerLayout::IOType io) const
{
    const auto& choice = io == SpeakerLayout::input ? inputConfig : outputConfig;
    if (choice.index == nullptr || choice.layoutOfIndex.empty())
        return SpeakerLayout::invalid;
    const auto index = juce::jlimit(0, int(choice.layoutOfIndex.size()) - 1, juce::roundToInt(choice.index->load()));
    return choice.layoutOfIndex[std::size_t(index)];
}

//==================================================================================================
float ApvtsManager::getAz() const
{
    return static_cast<float>(sphericalPositionManager->getAz());
}

float ApvtsManager::getEl() const
{
    return static_cast<float>(sphericalPositionManager->getEl());
}

float ApvtsManager::getRadius() const
{
    return static_cast<float>(sphericalPositionManager->getRadius());
}

juce::String ApvtsManager::getTextAz() const
{
    return ValueTexts::wholeDegrees(sphericalPositionManager->getAz());
}

juce::String ApvtsManager::getTextEl() const
{
    return ValueTexts::wholeDegrees(sphericalPositionManager->getEl());
}

juce::String ApvtsManager::getTextRadius() const
{
    return ValueTexts::fixed(getRadius(), 2);
}

void ApvtsManager::getSourceGroupPositionListRealtime(std::vector<juce::Vector3D<double>>& positions) const
{
    sourceGroupPositionManager->getPositionListRealtime(positions);
}

void ApvtsManager::getSourceGroupPositionListNonRealtime(std::vector<juce::Vector3D<double>>& positions) const
{
    sourceGroupPositionManager->getPositionListNonRealtime(positions);
}

//==================================================================================================
const std::vector<DistanceAttParam<float>>& ApvtsManager::getDistanceAttenuationParams() const
{
    return distanceAttenuationManager->getDistanceAttenuationParams();
}

float ApvtsManager::getGainAttenByPos(const juce::Vector3D<double>& position) const
{
    return distanceAttenuationManager->getGainAttenByPos()(position);
}

float ApvtsManager::getEqGainAttenByPos(const juce::Vector3D<double>& position) const
{
    return distanceAttenuationManager->getEqGainAttenByPos()(position);
}

SpatialAttenuationType ApvtsManager::getSpatialAttenuationType() const
{
    return SpatialAttenuationType::spherical;
}

SpatialAttenuationType ApvtsManager::getEqSpatialAttenuationType() const
{
    return SpatialAttenuationType::spherical;
}

//==================================================================================================
void ApvtsManager::beginChangeGesture(juce::String id)
{
    if (auto* parameter = getParameter(id))
        parameter->beginChangeGesture();
}

void ApvtsManager::endChangeGesture(juce::String id)
{
    if (auto* parameter = getParameter(id))
        parameter->endChangeGesture();
}

void ApvtsManager::setValueNotifyingHost(juce::String id, float normalisedValue)
{
    // The host is only ever told a normalised value; anything else is limited or, if not a number,
    // ignored.
    if (!std::isfinite(normalisedValue))
        return;

    if (auto* parameter = getParameter(id))
        parameter->setValueNotifyingHost(juce::jlimit(0.0f, 1.0f, normalisedValue));
}

void ApvtsManager::setBoolValueNotifyingHost(juce::String id, bool value)
{
    setValueNotifyingHost(std::move(id), value ? 1.0f : 0.0f);
}

void ApvtsManager::setParameterWithRangedValue(juce::String id, int value)
{
    if (auto* parameter = dynamic_cast<juce::AudioParameterInt*>(getParameter(id)))
        *parameter = value;
}

void ApvtsManager::setParameterWithRangedValue(juce::String id, float value)
{
    if (auto* parameter = getParameter(id))
        setValueNotifyingHost(std::move(id), parameter->convertTo0to1(value));
}

//==================================================================================================
void ApvtsManager::beginPositionChange()
{
    for (const auto* id : positionIds)
        beginChangeGesture(*id);
}

void ApvtsManager::endPositionChange()
{
    for (const auto* id : positionIds)
        endChangeGesture(*id);
}

void ApvtsManager::setPosition(const juce::Vector3D<double>& position)
{
    const double coordinates[] = {position.x, position.y, position.z};
    for (size_t axis = 0; axis < 3; ++axis)
        setValueNotifyingHost(*positionIds[axis], (static_cast<float>(coordinates[axis]) + sceneHalfWidth) /
                                                      (2.0f * sceneHalfWidth));
}

//==================================================================================================
void ApvtsManager::beginChannelConfigChange(SpeakerLayout::IOType io)
{
    beginChangeGesture(channelConfigId(io));
}

void ApvtsManager::endChannelConfigChange(SpeakerLayout::IOType io)
{
    endChangeGesture(channelConfigId(io));
}

void ApvtsManager::setChannelConfig(SpeakerLayout::IOType io, SpeakerLayout::ID id)
{
    // An unsupported layout gives index -1, which the parameter limits to its first choice.
    if (auto* parameter = dynamic_cast<juce::AudioParameterChoice*>(getParameter(channelConfigId(io))))
        *parameter = SpeakerLayout::getSupportedChannelConfigIndexById(id, io);
}

//==================================================================================================
void ApvtsManager::beginAzChange()
{
    beginPositionChange();
}

void ApvtsManager::endAzChange()
{
    endPositionChange();
}

void ApvtsManager::setAz(float radians)
{
    sphericalPositionManager->setAz(static_cast<double>(radians));
}

void ApvtsManager::beginElChange()
{
    beginPositionChange();
}

void ApvtsManager::endElChange()
{
    endPositionChange();
}

void ApvtsManager::setEl(float radians)
{
    sphericalPositionManager->setEl(static_cast<double>(radians));
}

void ApvtsManager::beginRadiusChange()
{
    beginPositionChange();
}

void ApvtsManager::endRadiusChange()
{
    endPositionChange();
}

void ApvtsManager::setRadius(float radius)
{
    sphericalPositionManager->setRadius(std::min(static_cast<double>(radius), scene::cornerDistance));
    setPosition(sphericalPositionManager->getCartesianPosition());
}

//==================================================================================================
void ApvtsManager::setAttStart(juce::StringRef id, float value)
{
    const juce::String* end = nullptr;
    if (ParameterIds::distanceGainAttStart == id)
        end = &ParameterIds::distanceGainAttEnd;
    else if (ParameterIds::distanceEqGainAttStart == id)
        end = &ParameterIds::distanceEqGainAttEnd;
    else
        return;

    const auto endValue = getRangedParameterValue(*end);
    if (!(value < endValue))
        value = endValue - attenuationMargin;

    if (getBoolParameterValue(ParameterIds::distanceAttLink))
    {
        setParameterWithRangedValue(ParameterIds::distanceGainAttStart, value);
        setParameterWithRangedValue(ParameterIds::distanceEqGainAttStart, value);
    }
    else
    {
        setParameterWithRangedValue(juce::String(id), value);
    }
}

void ApvtsManager::setAttEnd(juce::StringRef id, float value)
{
    const juce::String* start = nullptr;
    if (ParameterIds::distanceGainAttEnd == id)
        start = &ParameterIds::distanceGainAttStart;
    else if (ParameterIds::distanceEqGainAttEnd == id)
        start = &ParameterIds::distanceEqGainAttStart;
    else
        return;

    const auto startValue = getRangedParameterValue(*start);
    if (!(value > startValue))
        value = startValue + attenuationMargin;

    if (getBoolParameterValue(ParameterIds::distanceAttLink))
    {
        setParameterWithRangedValue(ParameterIds::distanceGainAttEnd, value);
        setParameterWithRangedValue(ParameterIds::distanceEqGainAttEnd, value);
    }
    else
    {
        setParameterWithRangedValue(juce::String(id), value);
    }
}

void ApvtsManager::setAttCurve(juce::StringRef id, DistanceAttenuationType type)
{
    const auto index = attenuationtype::findChoiceIndex(type);
    if (!index || (ParameterIds::distanceGainAttCurve != id && ParameterIds::distanceEqGainAttCurve != id))
        return;

    auto assign = [this, index](const juce::String& curveId)
    {
        if (auto* parameter = dynamic_cast<juce::AudioParameterChoice*>(getParameter(curveId)))
            *parameter = *index;
    };

    if (getBoolParameterValue(ParameterIds::distanceAttLink))
    {
        assign(ParameterIds::distanceGainAttCurve);
        assign(ParameterIds::distanceEqGainAttCurve);
    }
    else
    {
        assign(juce::String(id));
    }
}

//==================================================================================================
void ApvtsManager::beginScalesChange()
{
    for (const auto* id : scaleIds)
        beginChangeGesture(*id);
}

void ApvtsManager::endScalesChange()
{
    for (const auto* id : scaleIds)
        endChangeGesture(*id);
}

int ApvtsManager::getLinkedScaleCount()
{
    return static_cast<int>(getBoolParameterValue(ParameterIds::widthHeightLink)) +
           static_cast<int>(getBoolParameterValue(ParameterIds::heightDepthLink)) +
           static_cast<int>(getBoolParameterValue(ParameterIds::depthWidthLink));
}

void ApvtsManager::setScales(juce::StringRef id, float normalisedValue)
{
    const auto& width = ParameterIds::width;
    const auto& height = ParameterIds::height;
    const auto& depth = ParameterIds::depth;
    if (width != id && height != id && depth != id)
        return;

    std::vector<const juce::String*> targets;
    if (getLinkedScaleCount() >= 2)
        targets = {&width, &height, &depth};
    else if (getBoolParameterValue(ParameterIds::widthHeightLink) && depth != id)
        targets = {&width, &height};
    else if (getBoolParameterValue(ParameterIds::heightDepthLink) && width != id)
        targets = {&height, &depth};
    else if (getBoolParameterValue(ParameterIds::depthWidthLink) && height != id)
        targets = {&width, &depth};
    else
        targets = {width == id ? &width : height == id ? &height : &depth};

    for (const auto* target : targets)
        setValueNotifyingHost(*target, normalisedValue);
}

bool ApvtsManager::isParameterAvailable(const juce::String& id)
{
    return isParameterAvailableFor(
        id, {getCurrentChannelConfig(SpeakerLayout::input), getCurrentChannelConfig(SpeakerLayout::output)});
}

bool ApvtsManager::isAzimuthAvailable()
{
    return isParameterAvailable(ParameterIds::panner3DX) && isParameterAvailable(ParameterIds::panner3DY);
}

bool ApvtsManager::isElevationAvailable()
{
    return isParameterAvailable(ParameterIds::panner3DY) && isParameterAvailable(ParameterIds::panner3DZ);
}

bool ApvtsManager::isRadiusAvailable()
{
    return isParameterAvailable(ParameterIds::panner3DX) && isParameterAvailable(ParameterIds::panner3DY) &&
           isParameterAvailable(ParameterIds::panner3DZ);
}

} // namespace brisel
