/*
 * Shows the transcoding order as a strip image, turned by the slider's transform, and edits it
 * through a manipulator attached to the image for the mouse and to the slider for keys. The strip
 * draws one embedded image per order 1..7, a disabled image, or a drawn bar when neither loaded. A
 * parameter listener watches the order and both channel configurations, since the order's
 * availability depends on the layouts. Each change asks pendingUpdate, with weakThis, to refresh
 * the picture instead of refreshing it in the callback.
 */
#include "ui/views/widgets/TranscodingQualitySlider.h"

#include "shared/EmbeddedImage.h"
#include "shared/ParameterIds.h"
#include "ui/views/interaction/ControlDescription.h"
#include "ui/views/interaction/FocusRing.h"
#include "ui/views/interaction/ValueAccessibility.h"

#include <cmath>

namespace brisel
{

namespace
{
constexpr int minOrder = 1;
constexpr int highestOrder = 7;
// Indexed by order - 1: order 1 picks the first name and 7 the last.
const char* const orderImageNames[] = {"Transcode1.png", "Transcode2.png", "Transcode3.png", "Transcode4.png",
                                       "Transcode5.png", "Transcode6.png", "Transcode7.png"};
// Only drag index 0 is used; mouseDrag shows the pixels per step.
constexpr float dragOrdersPerHalfPixel = 0.066f;
const juce::String& orderId = ParameterIds::transcodingOrder;
} // namespace

//==============================================================================
SliderImageComponent::SliderImageComponent(int order)
{
    // Fixed size until the slider's resized sets the bounds.
    setSize(180, 27);
    setBufferedToImage(true);
    showOrder(order);
}

juce::Image SliderImageComponent::getImageFromMemoryByOrder(int order)
{
    // Out-of-range orders give an invalid image, so paint falls back to the drawn bar.
    if (order < minOrder || order > highestOrder)
        return {};
    return loadEmbeddedImage(orderImageNames[order - minOrder]);
}

void SliderImageComponent::showOrder(int order)
{
    // Skipping a repeated order avoids reloading and repainting on every parameter notification.
    if (order == shownOrder)
        return;
    shownOrder = order;
    setImage(getImageFromMemoryByOrder(order), juce::RectanglePlacement::stretchToFit);
    repaint();
}

void SliderImageComponent::showDisabled()
{
    // shownOrder 0 marks the disabled picture; it lies below minOrder, so any valid order passed
    // to showOrder replaces it.
    if (shownOrder == 0)
        return;
    shownOrder = 0;
    setImage(loadEmbeddedImage("TranscodeDisabled.png"), juce::RectanglePlacement::stretchToFit);
    repaint();
}

void SliderImageComponent::paint(juce::Graphics& g)
{
    if (getImage().isValid())
    {
        juce::ImageComponent::paint(g);
        return;
    }

    // Stand-in artwork: a bar with a tick per order and, while enabled, a disc at the order.
    const auto bounds = getLocalBounds().toFloat();
    const auto h = bounds.getHeight();
    // At 180 by 27 the bar starts at x 13.5 and is 153 wide and 6.48 high; the ticks reach 3.24
    // beyond it at top and bottom.
    const auto bar = bounds.reduced(h * 0.5f, h * 0.38f);
    // The disabled state (shownOrder 0) picks the other bar colour and draws no disc.
    const bool enabled = shownOrder >= minOrder;
    g.setColour(juce::Colour(enabled ? 0xff5a5f66 : 0xff3c3f44));
    g.fillRoundedRectangle(bar, bar.getHeight() * 0.5f);
    // Order 1 sits at the bar's left end and 7 at the right; 4 lands in the middle, at 13.5 + 153
    // x 3/6 = 90.
    const auto xOf = [&](int order)
    { return bar.getX() + bar.getWidth() * static_cast<float>(order - minOrder) / (highestOrder - minOrder); };
    g.setColour(juce::Colour(0x66e0e0e0));
    for (int order = minOrder; order <= highestOrder; ++order)
        g.fillRect(xOf(order) - 0.5f, bar.getY() - h * 0.12f, 1.0f, bar.getHeight() + h * 0.24f);
    if (!enabled)
        return;
    const auto disc = h * 0.7f;
    g.setColour(juce::Colour(0xffff9898));
    g.fillEllipse(xOf(shownOrder) - disc * 0.5f, bounds.getCentreY() - disc * 0.5f, disc, disc);
}

//==============================================================================
TranscodingQualityManipulator::TranscodingQualityManipulator(IProcessorStateController& c)
    : GenericMouseListener(c, orderId, {dragOrdersPerHalfPixel, 0.002f}, {2.0f, 0.02f})
{
    wheelMovesWholeSteps = true;
}

void TranscodingQualityManipulator::mouseDrag(const juce::MouseEvent& e)
{
    // No change while not pressed, during a reset, or while the layouts leave the order without
    // effect.
    if (!isPressed || isResetting || !controller.isParameterAvailable(paramId))
        return;

    // Along the strip's own axis (the view is turned); shift does not refine whole steps. The nearest
    // order, so that the order at the press stays until the pointer has gone half a step either way.
    const auto pixels = static_cast<float>(e.getDistanceFromDragStartX() - e.getDistanceFromDragStartY());
    // pixels x 0.5 x 0.066 is added to the order at the press, then rounded: from 3, 15 px gives
    // 3.495 and stays 3, while 16 px gives 3.528 and becomes 4.
    const auto order = std::round(pixels * 0.5f * dragSensitivity[0] + valueAtMouseDown);
    // Called on every move, even when the rounded order matches the last one written.
    beginChangeOnce();
    controller.setParameterWithRangedValue(paramId, static_cast<int>(order));
}

//==============================================================================
TranscodingQualitySlider::TranscodingQualitySlider(IProcessorStateController& c)
    : image(c.getRangedParameterIntValue(ParameterIds::transcodingOrder)), controller(c), manipulator(c),
      parameterListener(c, *this,
                        {ParameterIds::transcodingOrder, ParameterIds::inputChannelConfig,
                         ParameterIds::outputChannelConfig})
{
    // The image takes the mouse; the slider takes keys through the same manipulator.
    image.addMouseListener(&manipulator, false);
    image.setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor);
    // Only the slider is accessible, and it reports the value text.
    image.setAccessible(false);
    addAndMakeVisible(image);
    addKeyListener(&manipulator);
    setWantsKeyboardFocus(true);
    setTitle(controller.getParameterName(orderId));
    // Shows the disabled picture at once if the current layouts leave the order unavailable.
    updateSliderImage();
}

TranscodingQualitySlider::~TranscodingQualitySlider()
{
    // Both listeners are detached before the manipulator member is destroyed.
    removeKeyListener(&manipulator);
    image.removeMouseListener(&manipulator);
}

void TranscodingQualitySlider::updateSliderImage()
{
    if (controller.isParameterAvailable(orderId))
        image.showOrder(controller.getRangedParameterIntValue(orderId));
    else
        image.showDisabled();
}

juce::String TranscodingQualitySlider::getTooltip()
{
    return controls::tooltip(getTitle(), getValueText(), true);
}

juce::String TranscodingQualitySlider::getValueText() const
{
    const auto order = controller.getTextParameterValue(orderId);
    // An available order shows as its text alone; otherwise the note says the current layouts
    // ignore it.
    return controller.isParameterAvailable(orderId) ? order : order + " (no effect with these layouts)";
}

void TranscodingQualitySlider::paintOverChildren(juce::Graphics& g)
{
    focusring::drawIfFocused(g, *this);
}

std::unique_ptr<juce::AccessibilityHandler> TranscodingQualitySlider::createAccessibilityHandler()
{
    return makeValueAccessibilityHandler(*this, juce::AccessibilityRole::slider,
                                         [this] { return getValueText(); });
}

void TranscodingQualitySlider::parameterChanged(const juce::String&, float)
{
    // All three watched parameters lead here; the value passed in is ignored, and
    // updateSliderImage reads the state back.
    pendingUpdate.request(weakThis, [this] { updateSliderImage(); });
}

void TranscodingQualitySlider::resized()
{
    const auto bounds = getBounds().toFloat();
    // Rotates about the centre of the slider's bounds in parent coordinates, where the transform
    // applies; the image then fills the unrotated local bounds.
    setTransform(juce::AffineTransform::rotation(turnRadians, bounds.getCentreX(), bounds.getCentreY()));
    image.setBounds(getLocalBounds());
}

} // namespace brisel
