#pragma once

// The master-gain fader: a handle whose top sits at (1 - normalised gain) x 0.87 of the height,
// following the parameter at 30 Hz. Dragging the handle moves the gain by 0.15 dB per pixel (0.015
// with shift), up raises it; a double-click or command-click restores 0 dB; the wheel anywhere on the
// fader moves it by 3 dB per unit (0.3 with shift), up raising it; with keyboard focus the arrow, Page,
// Home and End keys move it. Each action is one gesture. Message thread only.

#include "shared/IProcessorStateController.h"
#include "ui/kit/View.h"

namespace brisel
{

/** The fader cap ("SliderHandle.png", or a drawn cap when it is not embedded) with its mouse
    handling. */
class HandleComponent : public juce::ImageComponent
{
public:
    explicit HandleComponent(IProcessorStateController& controller);
    ~HandleComponent() override;

    void paint(juce::Graphics& g) override;

private:
    class HandleMouseListener : public juce::MouseListener
    {
    public:
        explicit HandleMouseListener(IProcessorStateController& c) : controller(&c) {}

        void mouseDown(const juce::MouseEvent& e) override;
        void mouseDrag(const juce::MouseEvent& e) override;
        void mouseUp(const juce::MouseEvent& e) override;
        void mouseDoubleClick(const juce::MouseEvent& e) override;

    private:
        void beginChangeOnce();

        IProcessorStateController* controller;
        juce::Point<int> lastScreenPosition;
        bool isChanging = false; // the gesture opens with the first change
        const float sensitivity[2] = {0.15f, 0.015f}; // dB per pixel, without and with shift
    };

    HandleMouseListener mouseListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HandleComponent)
};

class MasterGainSliderComponent : public juce::Component, public juce::TooltipClient, private juce::Timer
{
public:
    explicit MasterGainSliderComponent(IProcessorStateController& controller);

    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    juce::String getTooltip() override;
    /** The gain as text with its unit ("0.0 dB"). */
    juce::String getValueText() const;

    const HandleComponent& getHandle() const noexcept { return handle; }
    /** Places the handle at the current gain (the timer's tick). */
    void timerCallback() override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    HandleComponent handle;
    IProcessorStateController& controller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MasterGainSliderComponent)
};

class MasterGainSliderView : public blueprint::View
{
public:
    explicit MasterGainSliderView(IProcessorStateController& controller);

    void resized() override;

    MasterGainSliderComponent& getSlider() noexcept { return slider; }

private:
    MasterGainSliderComponent slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MasterGainSliderView)
};

} // namespace brisel
