#pragma once

// Computes one source position per input channel (input layout speakers scaled, rotated and moved
// with the group, limited to the scene cube) and publishes the list for the panner. Owned by the
// state controller. Updates run on the message thread; the list is read lock-free by one audio-thread
// reader and under a mutex by other threads. Broadcasts a change for each newly published list.

#include "shared/ICartesianPositionProvider.h"
#include "shared/ICurrentChannelConfigProvider.h"
#include "shared/IParameterValueProvider.h"
#include "shared/threading/CoalescedUpdate.h"
#include "shared/threading/NonRealtimeMutable.h"
#include "state/RotationMatrixManager.h"
#include "state/ScopedParameterListener.h"

#include <vector>

namespace brisel
{

class SourceGroupPositionManager : private juce::ChangeListener,
                                   public juce::ChangeBroadcaster,
                                   private juce::AudioProcessorValueTreeState::Listener
{
public:
    using PositionList = std::vector<juce::Vector3D<double>>;

    SourceGroupPositionManager(RotationMatrixManager& rotation, ICartesianPositionProvider& cartesian,
                               ICurrentChannelConfigProvider& channelConfig,
                               IParameterValueProvider& parameters);
    ~SourceGroupPositionManager() override;

    /** Message thread. Recomputes and publishes the list; an ambisonic input keeps the last list. */
    void updatePositionList();

    /** Multiplies x by Width, y by Depth and z by Height. */
    juce::Vector3D<double> applyScale(const juce::Vector3D<double>& position) const;

    /** Any non-real-time thread. */
    void getPositionListNonRealtime(PositionList& positions) const;
    /** Audio thread, one reader at a time; no lock, no allocation given the capacity. */
    void getPositionListRealtime(PositionList& positions) const;

private:
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void parameterChanged(const juce::String& id, float newValue) override;

    RotationMatrixManager& rotationMatrixManager;
    ICartesianPositionProvider& cartesianPosition;
    ICurrentChannelConfigProvider& currentChannelConfig;
    IParameterValueProvider& parameters;
    NonRealtimeMutable<PositionList> positionList;
    CoalescedUpdate pendingUpdate; // before the registration whose listener uses it
    ScopedParameterListener listenerRegistration;

    JUCE_DECLARE_WEAK_REFERENCEABLE(SourceGroupPositionManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SourceGroupPositionManager)
};

} // namespace brisel
