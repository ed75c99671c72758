#pragma once

// A switch for a link parameter (named by "paramId", read at every paint): a click anywhere on it, or
// a press key while it has keyboard focus, flips the parameter in one gesture, then lets the subclass
// bring the linked values in line. It shows the "on" or "off" chain link, polled at 30 Hz from its
// first paint. Message thread only.

#include "shared/IProcessorStateController.h"
#include "ui/views/interaction/CustomizableMouseListener.h"
#include "ui/views/interaction/PressableView.h"

namespace brisel
{

/** The chain link, on ("LinkOn.png") or off ("LinkOff.png"); drawn when the images are not embedded. */
class ToggleImageComponent : public juce::ImageComponent
{
public:
    ToggleImageComponent();

    void setOn(bool shouldBeOn);
    bool isOn() const noexcept { return on; }

    void paint(juce::Graphics& g) override;

private:
    const juce::Image onImage;
    const juce::Image offImage;
    bool on = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ToggleImageComponent)
};

class LinkSwitch : public PressableView, private juce::Timer
{
public:
    explicit LinkSwitch(IProcessorStateController& controller);
    ~LinkSwitch() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    /** Called after a click set the parameter to newValue. */
    virtual void afterSetParameterValue(bool newValue);

    /** Flips the parameter in one gesture, then afterSetParameterValue. */
    void press() override;
    juce::String getStateText() override;

    void setParamId(const juce::String& id);
    const juce::String& getParamId() const noexcept { return paramId; }
    const ToggleImageComponent& getImage() const noexcept { return image; }
    /** Shows the parameter's state (the timer's tick). */
    void timerCallback() override;

protected:
    /** Sets one parameter (normalised) in a gesture of its own. */
    void changeParameterValue(const juce::String& id, const float& normalisedValue);

    IProcessorStateController& controller;

private:
    ToggleImageComponent image;
    CustomizableMouseListener mouseListener;
    juce::String paramId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LinkSwitch)
};

} // namespace brisel
