#pragma once

// Turns Yaw, Pitch and Roll into the 3x3 rotation matrix applied to the source group. Owned by the
// state controller. The matrix is written and read on the message thread only; a change is
// announced with an (asynchronous) change message.

#include "shared/IParameterValueProvider.h"
#include "shared/threading/CoalescedUpdate.h"
#include "state/ScopedParameterListener.h"

#include <juce_dsp/juce_dsp.h>

namespace brisel
{

class RotationMatrixManager : public juce::AudioProcessorValueTreeState::Listener,
                              public juce::ChangeBroadcaster
{
public:
    explicit RotationMatrixManager(IParameterValueProvider& parameters);
    ~RotationMatrixManager() override = default;

    /** Row by row; multiplies column vectors (x right, y front, z up). Message thread. */
    const juce::dsp::Matrix<double>& getRotationMatrix() const { return rotationMatrix; }

    /** Any thread: the recomputation is moved to the message thread. */
    void parameterChanged(const juce::String& id, float newValue) override;

private:
    void updateRotationMatrix();

    juce::dsp::Matrix<double> rotationMatrix{3, 3};
    IParameterValueProvider& parameters;
    CoalescedUpdate pendingUpdate; // before the registration whose listener uses it
    ScopedParameterListener listenerRegistration;

    JUCE_DECLARE_WEAK_REFERENCEABLE(RotationMatrixManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RotationMatrixManager)
};

} // namespace brisel
