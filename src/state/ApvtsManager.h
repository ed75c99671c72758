#pragma once

// The state controller: owns the parameter tree ("Parameters") and the managers derived from it, and
// offers every read and write face of the processor state. Owned by the processor; created and
// destroyed on the message thread. Reads follow IProcessorStateProvider's thread rules, writes are
// for the message thread.

#include "shared/IAudioStateProvider.h"
#include "shared/IPreferredChannelConfigProvider.h"
#include "shared/IProcessorStateController.h"
#include "shared/threading/SharedHeadOrientation.h"
#include "state/DistanceAttenuationManager.h"
#include "state/RotationMatrixManager.h"
#include "state/SourceGroupPositionManager.h"
#include "state/SphericalPositionManager.h"

#include <memory>

namespace brisel
{

class ApvtsManager : public IProcessorStateController
{
public:
    /** The preferred-layout source is not consulted by the controller itself; the audio state
        supplies the sample rate of the attenuation EQ. */
    ApvtsManager(juce::AudioProcessor& processor, IPreferredChannelConfigProvider& preferredChannelConfigs,
                 IAudioStateProvider& audioState);
    ~ApvtsManager() override;

    /** The 24 parameters in one group, in host order. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** null when no parameter has that identifier. */
    juce::RangedAudioParameter* getParameter(juce::StringRef id) const;

    /** Message thread. Restores a saved parameter tree; a value that is not a finite number keeps
        the parameter's current value. */
    void replaceState(const juce::ValueTree& savedState);

    /** Where the head tracker publishes the orientation that getHeadOrientation() reads. */
    SharedHeadOrientation& getSharedHeadOrientation() { return headOrientation; }

    // IParameterValueProvider
    float getRangedParameterValue(juce::String id) const override;
    int getRangedParameterIntValue(juce::String id) const override;
    float getNormalizedParameterValue(juce::String id) const override;
    juce::String getTextParameterValue(juce::String id) const override;
    float getDefaultParameterValue(juce::String id) const override;
    bool getBoolParameterValue(juce::String id) const override;
    const std::atomic<float>* getRangedParameterHandle(juce::StringRef id) const override;
    void addParameterListener(juce::StringRef id,
                              juce::AudioProcessorValueTreeState::Listener* listener) override;
    void removeParameterListener(juce::StringRef id,
                                 juce::AudioProcessorValueTreeState::Listener* listener) override;

    // ICartesianPositionProvider
    juce::Vector3D<double> getPosition() const override;
    float getX() const override;
    float getY() const override;
    float getZ() const override;

    // ICurrentChannelConfigProvider: no lookup by name or label, so the audio thread may ask every block.
    SpeakerLayout::ID getCurrentChannelConfig(SpeakerLayout::IOType io) const override;

    // ISphericalPositionProvider
    float getAz() const override;
    float getEl() const override;
    float getRadius() const override;
    juce::String getTextAz() const override;
    juce::String getTextEl() const override;
    juce::String getTextRadius() const override;

    // ISourceGroupPositionListProvider
    void getSourceGroupPositionListRealtime(std::vector<juce::Vector3D<double>>& positions) const override;
    void getSourceGroupPositionListNonRealtime(std::vector<juce::Vector3D<double>>& positions) const override;

    // IProcessorStateProvider
    const std::vector<DistanceAttParam<float>>& getDistanceAttenuationParams() const override;
    float getGainAttenByPos(const juce::Vector3D<double>& position) const override;
    float getEqGainAttenByPos(const juce::Vector3D<double>& position) const override;
    SpatialAttenuationType getSpatialAttenuationType() const override;
    SpatialAttenuationType getEqSpatialAttenuationType() const override;

    // IHeadOrientationProvider
    std::optional<Quaternion> getHeadOrientation() const override { return headOrientation.read(); }

    // IProcessorStateController: names and ranges
    juce::String getParameterName(juce::String id) const override;
    juce::Range<float> getParameterRange(juce::String id) const override;

    // IParameterValueController
    void beginChangeGesture(juce::String id) override;
    void endChangeGesture(juce::String id) override;
    void setValueNotifyingHost(juce::String id, float normalisedValue) override;
    void setBoolValueNotifyingHost(juce::String id, bool value) override;

    // ICartesianPositionController
    void beginPositionChange() override;
    void endPositionChange() override;
    void setPosition(const juce::Vector3D<double>& position) override;

    // IChannelConfigController
    void beginChannelConfigChange(SpeakerLayout::IOType io) override;
    void endChannelConfigChange(SpeakerLayout::IOType io) override;
    void setChannelConfig(SpeakerLayout::IOType io, SpeakerLayout::ID id) override;

    // ISphericalPositionController
    void beginAzChange() override;
    void endAzChange() override;
    void setAz(float radians) override;
    void beginElChange() override;
    void endElChange() override;
    void setEl(float radians) override;
    void beginRadiusChange() override;
    void endRadiusChange() override;
    void setRadius(float radius) override;

    // IProcessorStateController
    void setParameterWithRangedValue(juce::String id, int value) override;
    void setParameterWithRangedValue(juce::String id, float value) override;
    void setAttStart(juce::StringRef id, float value) override;
    void setAttEnd(juce::StringRef id, float value) override;
    void setAttCurve(juce::StringRef id, DistanceAttenuationType type) override;
    void beginScalesChange() override;
    void endScalesChange() override;
    int getLinkedScaleCount() override;
    void setScales(juce::StringRef id, float normalisedValue) override;
    bool isParameterAvailable(const juce::String& id) override;
    bool isAzimuthAvailable() override;
    bool isElevationAvailable() override;
    bool isRadiusAvailable() override;

private:
    std::unique_ptr<RotationMatrixManager> rotationMatrixManager;
    std::unique_ptr<SourceGroupPositionManager> sourceGroupPositionManager;
    std::unique_ptr<SphericalPositionManager<double>> sphericalPositionManager;
    std::unique_ptr<DistanceAttenuationManager> distanceAttenuationManager;
    SharedHeadOrientation headOrientation;

public:
    /** The parameter tree; the processor copies and replaces the stored state through it. */
    juce::AudioProcessorValueTreeState apvts;

private:
    /** A layout parameter's choice index and the layout of each of its labels, resolved once. */
    struct ChannelConfigChoice
    {
        const std::atomic<float>* index = nullptr;
        std::vector<SpeakerLayout::ID> layoutOfIndex;
    };
    ChannelConfigChoice resolveChannelConfigChoice(SpeakerLayout::IOType io) const;

    const ChannelConfigChoice inputConfig, outputConfig;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ApvtsManager)
};

} // namespace brisel
