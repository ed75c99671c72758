#pragma once

// Turns the distance attenuation parameters and the published source positions into one gain and
// high-shelf record per source for the panner. Owned by the state controller. Updates run on the
// message thread; the records are read on the audio thread (see DistanceAttParam).

#include "dsp/attenuation/DistanceAttenuation.h"
#include "shared/DistanceAttParam.h"
#include "shared/IAudioStateProvider.h"
#include "shared/SceneGeometry.h"
#include "shared/threading/CoalescedUpdate.h"
#include "state/ScopedParameterListener.h"
#include "state/SourceGroupPositionManager.h"

#include <vector>

namespace brisel
{

class DistanceAttenuationManager : public juce::ChangeListener,
                                   public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** One record per possible source. */
    static constexpr size_t maxNumSources = scene::maxNumSources;

    DistanceAttenuationManager(SourceGroupPositionManager& sourceGroupPositions,
                               IParameterValueProvider& parameters, IAudioStateProvider& audioState);
    ~DistanceAttenuationManager() override;

    /** Message thread. Recomputes the records of the sources in the current position list. */
    void updateAttenuationParams();

    /** The records keep their addresses for the manager's lifetime. */
    const std::vector<DistanceAttParam<float>>& getDistanceAttenuationParams() const { return params; }
    const SpatialGainAttenuation& getGainAttenByPos() const { return gainAttenuation; }
    const SpatialEqGainAttenuation& getEqGainAttenByPos() const { return eqGainAttenuation; }

    /** Any thread: the update is moved to the message thread. */
    void parameterChanged(const juce::String& id, float newValue) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

private:
    std::vector<juce::Vector3D<double>> positions;
    std::vector<DistanceAttParam<float>> params;
    SourceGroupPositionManager& sourceGroupPositionManager;
    IAudioStateProvider& audioStateProvider;
    SpatialGainAttenuation gainAttenuation;
    SpatialEqGainAttenuation eqGainAttenuation;
    CoalescedUpdate pendingUpdate; // before the registration whose listener uses it
    ScopedParameterListener listenerRegistration;

    JUCE_DECLARE_WEAK_REFERENCEABLE(DistanceAttenuationManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DistanceAttenuationManager)
};

} // namespace brisel
