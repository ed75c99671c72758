#pragma once

// The gain or EQ attenuation plot: the curve over distance (0 to the scene's corner distance) with a
// handle on the start distance (top edge) and one on the end distance (on the curve, or on the right
// edge when the end lies beyond the plot). Dragging a handle moves its distance by 0.033 per pixel,
// right or up, keeping the start below the end and honouring DistanceAttLink; the wheel and a
// command-click (reset) set the handle's parameter alone. The handles hide while the curve is "Off"
// (from the first change of the curve on). Created and destroyed on the message thread; parameter
// callbacks may come from any thread and are moved to the message thread.

#include "state/CoalescedUpdate.h"
#include "state/IProcessorStateController.h"
#include "state/ScopedParameterListener.h"
#include "ui/kit/View.h"
#include "ui/views/DistanceAttPlotComponent.h"
#include "ui/views/GenericMouseListener.h"

namespace brisel
{

/** A 12 x 12 dot: "AttenHandleBlue.png" on the EQ plot, "AttenHandlePink.png" on the gain plot, or a
    drawn dot when they are not embedded. */
class AttenuationHandleImageComponent : public juce::ImageComponent
{
public:
    explicit AttenuationHandleImageComponent(bool isEq);
    void paint(juce::Graphics& g) override;

private:
    const juce::Colour fallbackColour;
};

/** Drags a start or end distance through the controller's limits; the rest is GenericMouseListener on
    the handle's own parameter. */
class AttStartEndManipulator : public GenericMouseListener
{
public:
    AttStartEndManipulator(IProcessorStateController& controller, const juce::String& paramId);
    void mouseDrag(const juce::MouseEvent& e) override;
};

class DistanceAttPlotView : public blueprint::View, private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** isEq false: the DistanceGainAtt parameters; true: the DistanceEqGainAtt ones. */
    DistanceAttPlotView(IProcessorStateController& controller, bool isEq);
    ~DistanceAttPlotView() override;

    void resized() override;

    void renderCurvePath();
    void updateHandlePosition();
    void updateHandleVisibility();

    const DistanceAttPlotComponent& getPlot() const noexcept { return plot; }
    juce::Component& getStartHandle() noexcept { return startHandle; }
    juce::Component& getEndHandle() noexcept { return endHandle; }

private:
    void parameterChanged(const juce::String& id, float newValue) override;
    /** The largest distance the plot shows. */
    float getScale() const;
    /** The attenuation factor at a distance on the x axis. */
    float getFactor(float distance) const;

    IProcessorStateController& controller;
    const juce::String startId;
    const juce::String endId;
    const juce::String curveId;
    const bool isEq;
    DistanceAttPlotComponent plot;
    AttenuationHandleImageComponent startHandle;
    AttenuationHandleImageComponent endHandle;
    AttStartEndManipulator startManipulator;
    AttStartEndManipulator endManipulator;
    const juce::WeakReference<juce::Component> weakThis{this};
    CoalescedUpdate pendingUpdate;
    CoalescedUpdate pendingVisibilityUpdate;
    ScopedParameterListener parameterListener; // last: removed before anything it reaches

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DistanceAttPlotView)
};

} // namespace brisel
