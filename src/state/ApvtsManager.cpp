/*
 * Builds the managers over the parameter tree and implements the controller members that need more
 * than one part. These are restoring saved state with non-finite values repaired, the spherical
 * texts and setters, and parameter availability for the current layouts.
 */
#include "ApvtsManager.h"

#include "shared/ParameterIds.h"
#include "shared/SceneGeometry.h"
#include "state/ParameterAvailability.h"
#include "state/ValueTexts.h"

#include <cmath>

namespace brisel
{

ApvtsManager::ApvtsManager(juce::AudioProcessor& processor, IPreferredChannelConfigProvider&,
                           IAudioStateProvider& audioState)
    : apvts(processor, nullptr, "Parameters", createParameterLayout())
{
    // The managers are created here, not in the initialiser list, because each takes *this, whose
    // parameter access exists only once all members are built. The order is fixed: the source
    // group manager needs the rotation manager, and the attenuation manager needs the source group
    // manager.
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
    // Reset in reverse order of creation, so no manager outlives one it reads from.
    sourceGroupPositionManager.reset();
    sphericalPositionManager.reset();
    rotationMatrixManager.reset();
}

void ApvtsManager::replaceState(const juce::ValueTree& savedState)
{
    auto state = savedState.createCopy();
    for (auto child : state)
    {
        const auto value = child.getProperty("value");
        // Absent values are left for the tree to handle. A NaN or infinite value is replaced by
        // the parameter's current value in its own range, or dropped when no parameter has that
        // identifier.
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

void ApvtsManager::setAz(float radians)
{
    sphericalPositionManager->setAz(static_cast<double>(radians));
}

void ApvtsManager::setEl(float radians)
{
    sphericalPositionManager->setEl(static_cast<double>(radians));
}

void ApvtsManager::setRadius(float radius)
{
    // The radius is capped at the scene's corner distance and then reaches the tree only as an
    // X/Y/Z position edit.
    sphericalPositionManager->setRadius(std::min(static_cast<double>(radius), scene::cornerDistance));
    setPosition(sphericalPositionManager->getCartesianPosition());
}

//==================================================================================================
bool ApvtsManager::isParameterAvailable(const juce::String& id)
{
    // Availability depends on both the current input layout and the current output layout.
    return isParameterAvailableFor(
        id, {getCurrentChannelConfig(SpeakerLayout::input), getCurrentChannelConfig(SpeakerLayout::output)});
}

} // namespace brisel
