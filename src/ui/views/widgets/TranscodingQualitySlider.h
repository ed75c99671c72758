#pragma once

// The transcoding-quality slider: an image strip showing the ambisonic transcoding order 1 to 7,
// turned by -40 degrees as a whole, or a disabled strip while the order has no effect (binaural or
// ambisonic layouts). Dragging along the strip sets whole orders (one per 30.3 pixels, rounded to the
// nearest, so a pixel of jitter changes nothing); the wheel moves one order per notch, and the keys, a
// double-click and a command-click (back to 7) work as for every value widget. Created and destroyed
// on the message thread; parameter callbacks may come from any thread and are moved to the message
// thread.

#include "shared/IProcessorStateController.h"
#include "shared/threading/CoalescedUpdate.h"
#include "state/ScopedParameterListener.h"
#include "ui/kit/View.h"
#include "ui/views/interaction/GenericMouseListener.h"

namespace brisel
{

/** The strip of one order (1..7), or the disabled strip (order 0). Draws a vector strip when the
    images are not embedded. */
class SliderImageComponent : public juce::ImageComponent
{
public:
    explicit SliderImageComponent(int order);

    /** "Transcode1.png" .. "Transcode7.png"; a null image for any other order. */
    static juce::Image getImageFromMemoryByOrder(int order);

    void showOrder(int order);
    void showDisabled();
    int getShownOrder() const noexcept { return shownOrder; }

    void paint(juce::Graphics& g) override;

private:
    int shownOrder = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SliderImageComponent)
};

/** Drags whole orders while the order applies; everything else as GenericMouseListener. */
class TranscodingQualityManipulator : public GenericMouseListener
{
public:
    explicit TranscodingQualityManipulator(IProcessorStateController& controller);
    void mouseDrag(const juce::MouseEvent& e) override;
};

class TranscodingQualitySlider : public blueprint::View,
                                 public juce::TooltipClient,
                                 private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** The strip is turned by this angle about its centre (radians, negative: its high end up). */
    static constexpr float turnRadians = -0.69813174f;

    explicit TranscodingQualitySlider(IProcessorStateController& controller);
    ~TranscodingQualitySlider() override;

    void resized() override;
    void paintOverChildren(juce::Graphics& g) override;
    void updateSliderImage();

    /** The order as text, with a note while it has no effect. */
    juce::String getValueText() const;
    juce::String getTooltip() override;

    const SliderImageComponent& getImage() const noexcept { return image; }

private:
    void parameterChanged(const juce::String& id, float newValue) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    SliderImageComponent image;
    IProcessorStateController& controller;
    TranscodingQualityManipulator manipulator;
    const juce::WeakReference<juce::Component> weakThis{this};
    CoalescedUpdate pendingUpdate;
    ScopedParameterListener parameterListener; // last: removed before anything it reaches

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TranscodingQualitySlider)
};

} // namespace brisel
