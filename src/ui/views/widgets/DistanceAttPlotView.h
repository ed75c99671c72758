#pragma once

// The gain or EQ attenuation plot: the curve over distance (0 to the scene's corner distance) with a
// handle on the start distance (top edge) and one on the end distance (on the curve, or on the right
// edge when the end lies beyond the plot). The curve is drawn inset from the view's edges by plotInset,
// so a handle on an edge lies wholly inside the view, where all of it takes clicks and its focus ring
// shows. Dragging a handle or its arrow keys move its distance (0.033 per pixel, right or up; 0.1 per
// key), keeping the start below the end and honouring DistanceAttLink; the wheel, a double-click and a
// command-click (reset) set the handle's parameter alone. The handles hide while the curve is "Off".
// Created and destroyed on the message thread; parameter callbacks may come from any thread and are
// moved to the message thread.

#include "shared/IProcessorStateController.h"
#include "shared/threading/CoalescedUpdate.h"
#include "state/ScopedParameterListener.h"
#include "ui/kit/View.h"
#include "ui/views/interaction/GenericMouseListener.h"
#include "ui/views/widgets/DistanceAttPlotComponent.h"

namespace brisel
{

/** A 12 x 12 dot: "AttenHandleBlue.png" on the EQ plot, "AttenHandlePink.png" on the gain plot, or a
    drawn dot when they are not embedded. It takes keyboard focus; the plot draws its focus ring. */
class AttenuationHandleImageComponent : public juce::ImageComponent
{
public:
    explicit AttenuationHandleImageComponent(bool isEq);
    void paint(juce::Graphics& g) override;

    /** Where the tooltip and screen readers get the distance as text with its unit. */
    void setValueText(std::function<juce::String()> valueText) { getValueText = std::move(valueText); }
    juce::String getTooltip() override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const juce::Colour fallbackColour;
    std::function<juce::String()> getValueText;
};

/** Drags a start or end distance through the controller's limits; the rest is GenericMouseListener on
    the handle's own parameter. */
class AttStartEndManipulator : public GenericMouseListener
{
public:
    AttStartEndManipulator(IProcessorStateController& controller, const juce::String& paramId);
    void mouseDrag(const juce::MouseEvent& e) override;

protected:
    /** Keys move the distance as a drag does. */
    void setKeyedValue(const juce::String& id, float value) override;

private:
    void setThroughLimits(float value);
};

class DistanceAttPlotView : public blueprint::View, private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** Pixels between the view's edges and the curve's unit square: half a handle and a focus ring. */
    static constexpr int plotInset = 9;

    /** isEq false: the DistanceGainAtt parameters; true: the DistanceEqGainAtt ones. */
    DistanceAttPlotView(IProcessorStateController& controller, bool isEq);
    ~DistanceAttPlotView() override;

    void resized() override;
    void paintOverChildren(juce::Graphics& g) override;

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
    /** Puts a handle's centre at a point of the plot's unit square. */
    void placeHandle(juce::Component& handle, float x, float y);
    void describeHandle(AttenuationHandleImageComponent& handle, const juce::String& id);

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
