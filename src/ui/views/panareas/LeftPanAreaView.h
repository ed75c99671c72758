#pragma once
// The square top view of the scene (script type "LeftPanAreaView"), front at the top: the output
// speakers behind, the input channels and the source group's handle in front, or for an ambisonic
// input a picture of the field turned by the yaw. Dragging an icon or the handle moves the group;
// dragging the picture turns the yaw. Positions are polled at 30 Hz; a change of either channel
// configuration rebuilds its own layer. Message thread, except parameterChanged (any thread).

#include "shared/IProcessorStateController.h"
#include "shared/threading/CoalescedUpdate.h"
#include "ui/kit/View.h"
#include "ui/views/panareas/AmbisonicVisualizerComponent.h"
#include "ui/views/panareas/ChannelSourceGroupComponent.h"
#include "ui/views/panareas/HandlePositionManipulator.h"
#include "ui/views/panareas/SpeakerGroupComponent.h"
#include "ui/views/panareas/YawManipulator.h"

namespace brisel
{

class LeftPanAreaView : public blueprint::View,
                        private juce::Timer,
                        private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** controller must outlive the view. */
    explicit LeftPanAreaView(IProcessorStateController& controller);
    ~LeftPanAreaView() override;

    /** Rebuild the input or the output layer for the current channel configuration. */
    void buildSourceGroupComponent();
    void buildSpeakerGroupComponent();

    void resized() override;

    /** The layers that exist for the current configuration, else nullptr. */
    SpeakerGroupComponent* getSpeakerLayer() noexcept { return speakerLayer.get(); }
    ChannelSourceGroupComponent* getSourceLayer() noexcept { return sourceLayer.get(); }
    AmbisonicVisualizerComponent* getAmbisonicPicture() noexcept { return ambisonicPicture.get(); }

    /** Moves the icons to the current positions and turns the ambisonic picture by the yaw. */
    void timerCallback() override;

private:
    void parameterChanged(const juce::String& id, float newValue) override;

    std::unique_ptr<SpeakerGroupComponent> speakerLayer;
    std::unique_ptr<ChannelSourceGroupComponent> sourceLayer;
    std::unique_ptr<AmbisonicVisualizerComponent> ambisonicPicture;
    HandlePositionManipulator handleManipulator;
    YawManipulator yawManipulator;
    IProcessorStateController& controller;
    std::vector<juce::Vector3D<double>> sourcePositions; // reused by every tick
    // One pending rebuild per layer, however fast automation changes the configurations.
    CoalescedUpdate pendingSourceRebuild, pendingSpeakerRebuild;
    const juce::WeakReference<juce::Component> weakThis{this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LeftPanAreaView)
};

} // namespace brisel
