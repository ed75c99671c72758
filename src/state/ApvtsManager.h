/*
 * Each controller member forwards to one part. Parameter reads and gestures go to ParameterAccess,
 * layout changes to ChannelConfigParameters, and position, attenuation and scale edits to
 * LinkedParameterEdits. Derived spherical, source-group and attenuation values come from the
 * managers. The spherical setters and gestures all route into the single position gesture, so
 * angle and radius edits land on X, Y and Z. Head orientation is kept beside the tree in a
 * SharedHeadOrientation. The managers must be created after the tree and destroyed before it.
 */
#pragma once

// The state controller: owns the parameter tree ("Parameters") and the managers derived from it, and
// offers every read and write face of the processor state, each answered by the part that holds it
// (ParameterAccess, ChannelConfigParameters, LinkedParameterEdits, the managers). Owned by the
// processor; created and destroyed on the message thread. Reads follow IProcessorStateProvider's thread
// rules, writes are for the message thread.

#include "shared/IAudioStateProvider.h"
#include "shared/IPreferredChannelConfigProvider.h"
#include "shared/IProcessorStateController.h"
#include "shared/ParameterIds.h"
#include "shared/threading/SharedHeadOrientation.h"
#include "state/ChannelConfigParameters.h"
#include "state/DistanceAttenuationManager.h"
#include "state/LinkedParameterEdits.h"
#include "state/ParameterAccess.h"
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
    // Destroys the managers explicitly: as members declared before apvts, they would otherwise
    // outlive the tree.
    ~ApvtsManager() override;

    /** The 24 parameters in one group, in host order. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** null when no parameter has that identifier. */
    juce::RangedAudioParameter* getParameter(juce::StringRef id) const { return access.getParameter(id); }

    /** Message thread. Restores a saved parameter tree; a value that is not a finite number keeps
        the parameter's current value. */
    void replaceState(const juce::ValueTree& savedState);

    /** Where the head tracker publishes the orientation that getHeadOrientation() reads. */
    SharedHeadOrientation& getSharedHeadOrientation() { return headOrientation; }

    // IParameterValueProvider
    float getRangedParameterValue(juce::String id) const override { return access.getRangedValue(id); }
    // Rounds the ranged value to the nearest integer, so 2.6 gives 3.
    int getRangedParameterIntValue(juce::String id) const override
    {
        return juce::roundToInt(access.getRangedValue(id));
    }
    float getNormalizedParameterValue(juce::String id) const override
    {
        return access.getNormalisedValue(id);
    }
    juce::String getTextParameterValue(juce::String id) const override { return access.getText(id); }
    float getDefaultParameterValue(juce::String id) const override { return access.getDefault(id); }
    bool getBoolParameterValue(juce::String id) const override { return access.getBool(id); }
    // The returned atomic can be loaded directly by later readers without calling through this
    // class.
    const std::atomic<float>* getRangedParameterHandle(juce::StringRef id) const override
    {
        return access.getHandle(id);
    }
    void addParameterListener(juce::StringRef id,
                              juce::AudioProcessorValueTreeState::Listener* listener) override
    {
        access.addListener(id, listener);
    }
    void removeParameterListener(juce::StringRef id,
                                 juce::AudioProcessorValueTreeState::Listener* listener) override
    {
        access.removeListener(id, listener);
    }

    // ICartesianPositionProvider
    juce::Vector3D<double> getPosition() const override { return {getX(), getY(), getZ()}; }
    float getX() const override { return access.getRangedValue(ParameterIds::panner3DX); }
    float getY() const override { return access.getRangedValue(ParameterIds::panner3DY); }
    float getZ() const override { return access.getRangedValue(ParameterIds::panner3DZ); }

    // ICurrentChannelConfigProvider
    SpeakerLayout::ID getCurrentChannelConfig(SpeakerLayout::IOType io) const override
    {
        return channelConfigs.getCurrent(io);
    }

    // ISphericalPositionProvider
    float getAz() const override { return static_cast<float>(sphericalPositionManager->getAz()); }
    float getEl() const override { return static_cast<float>(sphericalPositionManager->getEl()); }
    float getRadius() const override { return static_cast<float>(sphericalPositionManager->getRadius()); }
    juce::String getTextAz() const override;
    juce::String getTextEl() const override;
    juce::String getTextRadius() const override;

    // ISourceGroupPositionListProvider
    void getSourceGroupPositionListRealtime(std::vector<juce::Vector3D<double>>& positions) const override
    {
        sourceGroupPositionManager->getPositionListRealtime(positions);
    }
    void getSourceGroupPositionListNonRealtime(std::vector<juce::Vector3D<double>>& positions) const override
    {
        sourceGroupPositionManager->getPositionListNonRealtime(positions);
    }

    // IProcessorStateProvider
    const std::vector<DistanceAttParam<float>>& getDistanceAttenuationParams() const override
    {
        return distanceAttenuationManager->getDistanceAttenuationParams();
    }
    float getGainAttenByPos(const juce::Vector3D<double>& position) const override
    {
        // The manager hands out a callable that maps a position to a gain; it is fetched and
        // called anew on each query.
        return distanceAttenuationManager->getGainAttenByPos()(position);
    }
    float getEqGainAttenByPos(const juce::Vector3D<double>& position) const override
    {
        return distanceAttenuationManager->getEqGainAttenByPos()(position);
    }
    SpatialAttenuationType getSpatialAttenuationType() const override
    {
        // Both attenuation types are fixed at spherical, whatever the parameters hold.
        return SpatialAttenuationType::spherical;
    }
    SpatialAttenuationType getEqSpatialAttenuationType() const override
    {
        return SpatialAttenuationType::spherical;
    }

    // IHeadOrientationProvider
    std::optional<Quaternion> getHeadOrientation() const override { return headOrientation.read(); }

    // IProcessorStateController: names and ranges
    juce::String getParameterName(juce::String id) const override { return access.getName(id); }
    juce::Range<float> getParameterRange(juce::String id) const override { return access.getRange(id); }

    // IParameterValueController
    void beginChangeGesture(juce::String id) override { access.beginGesture(id); }
    void endChangeGesture(juce::String id) override { access.endGesture(id); }
    // Takes a normalised 0..1 value, unlike setParameterWithRangedValue, which takes a value in
    // the parameter's own range.
    void setValueNotifyingHost(juce::String id, float normalisedValue) override
    {
        access.setNormalisedValue(id, normalisedValue);
    }
    void setBoolValueNotifyingHost(juce::String id, bool value) override
    {
        // A bool becomes a normalised extreme: 1 for true, 0 for false.
        access.setNormalisedValue(id, value ? 1.0f : 0.0f);
    }

    // ICartesianPositionController
    void beginPositionChange() override { edits.beginPositionChange(); }
    void endPositionChange() override { edits.endPositionChange(); }
    // A Cartesian position is one linked edit of X, Y and Z, bracketed by the position gesture
    // above.
    void setPosition(const juce::Vector3D<double>& position) override { edits.setPosition(position); }

    // IChannelConfigController
    void beginChannelConfigChange(SpeakerLayout::IOType io) override { channelConfigs.beginChange(io); }
    void endChannelConfigChange(SpeakerLayout::IOType io) override { channelConfigs.endChange(io); }
    // Each side, input or output, has its own layout gesture, separate from the parameter
    // gestures.
    void setChannelConfig(SpeakerLayout::IOType io, SpeakerLayout::ID id) override
    {
        channelConfigs.set(io, id);
    }

    // ISphericalPositionController: each angle's gesture is the position's
    void beginAzChange() override { edits.beginPositionChange(); }
    void endAzChange() override { edits.endPositionChange(); }
    void setAz(float radians) override;
    void beginElChange() override { edits.beginPositionChange(); }
    void endElChange() override { edits.endPositionChange(); }
    void setEl(float radians) override;
    void beginRadiusChange() override { edits.beginPositionChange(); }
    void endRadiusChange() override { edits.endPositionChange(); }
    void setRadius(float radius) override;

    // IProcessorStateController
    void setParameterWithRangedValue(juce::String id, int value) override { access.setIntValue(id, value); }
    void setParameterWithRangedValue(juce::String id, float value) override
    {
        access.setRangedValue(id, value);
    }
    void setAttStart(juce::StringRef id, float value) override { edits.setAttStart(id, value); }
    void setAttEnd(juce::StringRef id, float value) override { edits.setAttEnd(id, value); }
    void setAttCurve(juce::StringRef id, DistanceAttenuationType type) override
    {
        edits.setAttCurve(id, type);
    }
    void beginScalesChange() override { edits.beginScalesChange(); }
    void endScalesChange() override { edits.endScalesChange(); }
    int getLinkedScaleCount() override { return edits.getLinkedScaleCount(); }
    void setScales(juce::StringRef id, float normalisedValue) override
    {
        edits.setScales(id, normalisedValue);
    }
    bool isParameterAvailable(const juce::String& id) override;
    // Azimuth needs X and Y, elevation needs Y and Z, and the radius needs all three.
    bool isAzimuthAvailable() override
    {
        return isParameterAvailable(ParameterIds::panner3DX) && isParameterAvailable(ParameterIds::panner3DY);
    }
    bool isElevationAvailable() override
    {
        return isParameterAvailable(ParameterIds::panner3DY) && isParameterAvailable(ParameterIds::panner3DZ);
    }
    bool isRadiusAvailable() override
    {
        return isAzimuthAvailable() && isParameterAvailable(ParameterIds::panner3DZ);
    }

private:
    // Declared before apvts, these stay null until the constructor body fills them. They would be
    // destroyed after the tree if the destructor did not reset them first.
    std::unique_ptr<RotationMatrixManager> rotationMatrixManager;
    std::unique_ptr<SourceGroupPositionManager> sourceGroupPositionManager;
    std::unique_ptr<SphericalPositionManager<double>> sphericalPositionManager;
    std::unique_ptr<DistanceAttenuationManager> distanceAttenuationManager;
    // Held outside the parameter tree, so replaceState never touches it.
    SharedHeadOrientation headOrientation;

public:
    /** The parameter tree; the processor copies and replaces the stored state through it. */
    juce::AudioProcessorValueTreeState apvts;

private:
    // Declared after apvts, so access is constructed after the tree it wraps; channelConfigs and
    // edits both need access, which is declared before them.
    ParameterAccess access{apvts};
    ChannelConfigParameters channelConfigs{access};
    LinkedParameterEdits edits{access};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ApvtsManager)
};

} // namespace brisel
