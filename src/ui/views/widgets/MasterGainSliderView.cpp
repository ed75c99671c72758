/*
 * Builds the master-gain fader from three layers: a handle, a focusable slider component that
 * holds it, and a view that holds the slider. The handle's own mouse listener turns vertical drags
 * into ranged gain changes. It opens the host gesture only on the first real change and closes it
 * on release. The slider handles the wheel, keys and double-clicks, and wraps each change in its
 * own gesture. A 30 Hz timer reads the normalised gain back and moves the handle, so the handle
 * follows its own edits and host automation alike.
 */
#include "ui/views/widgets/MasterGainSliderView.h"

#include "shared/EmbeddedImage.h"
#include "shared/ParameterIds.h"
#include "ui/views/interaction/ControlDescription.h"
#include "ui/views/interaction/FocusRing.h"
#include "ui/views/interaction/ValueAccessibility.h"
#include "ui/views/interaction/ValueKeys.h"
#include "ui/views/interaction/WheelDelta.h"

#include <utility>

namespace brisel
{

namespace
{
// Every call in this file is keyed by this id, so the handle, wheel, keys and reset all edit the
// same parameter.
const juce::String& gainId = ParameterIds::masterGain;
// At height 200 the handle's top runs from 0 at full gain to 174 at the lowest gain.
constexpr float travel = 0.87f;      // of the height, for the handle's top
constexpr float handleHeight = 0.15f; // of the height
// Indexed by shift: index 0 without shift, index 1 with it.
constexpr float wheelDecibels[2] = {3.0f, 0.3f};

/** Back to 0 dB in a gesture of its own. */
void resetGain(IProcessorStateController& controller)
{
    // The default comes back normalised, so it goes through setValueNotifyingHost and not the
    // ranged setter; the begin/end pair makes the reset a gesture of its own.
    controller.beginChangeGesture(gainId);
    controller.setValueNotifyingHost(gainId, controller.getDefaultParameterValue(gainId));
    controller.endChangeGesture(gainId);
}
} // namespace

//==============================================================================
HandleComponent::HandleComponent(IProcessorStateController& controller) : mouseListener(controller)
{
    // When the image is not embedded, getImage() is invalid and paint draws the cap itself.
    setImage(loadEmbeddedImage("SliderHandle.png"), juce::RectanglePlacement::stretchToFit);
    setBufferedToImage(true);
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    // Kept out of the accessibility tree; the slider component reports the value instead.
    setAccessible(false);
    // The member listener gets this component's mouse events and is removed again in the
    // destructor.
    addMouseListener(&mouseListener, false);
}

HandleComponent::~HandleComponent()
{
    removeMouseListener(&mouseListener);
}

void HandleComponent::paint(juce::Graphics& g)
{
    // The embedded artwork wins; the cap below is drawn only when no image was loaded.
    if (getImage().isValid())
    {
        juce::ImageComponent::paint(g);
        return;
    }

    // Stand-in artwork: a fader cap with a centre line.
    const auto bounds = getLocalBounds().toFloat().reduced(1.0f);
    // The gradient runs from the top to the bottom edge of the inset bounds; then come a 1 px
    // outline and a 1.5 px line across the middle, 3 px in from each side.
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xffd8d8dc), bounds.getY(),
                                                     juce::Colour(0xff8a8d93), bounds.getBottom()));
    g.fillRoundedRectangle(bounds, 3.0f);
    g.setColour(juce::Colour(0xff2a2c30));
    g.drawRoundedRectangle(bounds, 3.0f, 1.0f);
    g.fillRect(bounds.getX() + 3.0f, bounds.getCentreY() - 0.75f, bounds.getWidth() - 6.0f, 1.5f);
}

void HandleComponent::HandleMouseListener::mouseDown(const juce::MouseEvent& e)
{
    // A command-press resets at once and opens the gesture, which mouseUp closes; the double-click
    // handler skips its own reset for this case.
    if (e.mods.isCommandDown())
    {
        beginChangeOnce();
        controller->setValueNotifyingHost(gainId, controller->getDefaultParameterValue(gainId));
    }
    // Each press records the pointer, so the first drag measures from here and not from where the
    // last drag ended.
    lastScreenPosition = e.getScreenPosition();
}

// std::exchange returns the old flag, so only the first call during a press begins a gesture.
void HandleComponent::HandleMouseListener::beginChangeOnce()
{
    // As for every value widget: a click that changes nothing sends no empty gesture.
    if (!std::exchange(isChanging, true))
        controller->beginChangeGesture(gainId);
}

void HandleComponent::HandleMouseListener::mouseDrag(const juce::MouseEvent& e)
{
    // The gain is read fresh on each move, so a value set elsewhere during a drag becomes the new
    // base.
    const auto value = controller->getRangedParameterValue(gainId);
    const auto position = e.getScreenPosition();
    // Screen y grows downward, so dy > 0 lowers the gain: 10 px up gives dy = -10 and +1.5 dB, or
    // +0.15 dB with shift.
    const auto dy = position.y - lastScreenPosition.y;
    lastScreenPosition = position;
    // A purely sideways move changes nothing and opens no gesture.
    if (dy == 0)
        return;
    beginChangeOnce();
    controller->setParameterWithRangedValue(gainId,
                                            value - static_cast<float>(dy) * sensitivity[e.mods.isShiftDown() ? 1 : 0]);
}

void HandleComponent::HandleMouseListener::mouseUp(const juce::MouseEvent&)
{
    // The gesture ends only if a drag or a command-press opened one; a plain click leaves
    // isChanging false and sends nothing.
    if (std::exchange(isChanging, false))
        controller->endChangeGesture(gainId);
}

void HandleComponent::HandleMouseListener::mouseDoubleClick(const juce::MouseEvent& e)
{
    // A command-click already reset on its press.
    if (!e.mods.isCommandDown())
        resetGain(*controller);
}

//==============================================================================
MasterGainSliderComponent::MasterGainSliderComponent(IProcessorStateController& c)
    : handle(c), controller(c)
{
    // Before the first resize the height is 0, so the handle sits at the top until then.
    startTimerHz(30);
    addAndMakeVisible(handle);
    // Keyboard focus is needed for keyPressed and for the focus ring.
    setWantsKeyboardFocus(true);
    // The title feeds both the tooltip and the accessibility handler.
    setTitle(controller.getParameterName(gainId));
}

void MasterGainSliderComponent::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto delta = wheelDelta(wheel);
    // A zero delta returns before any gesture is opened.
    if (delta == 0.0f)
        return;
    auto value = controller.getRangedParameterValue(gainId);
    controller.beginChangeGesture(gainId);
    // The ranged setter takes decibels: -6 dB plus one unit gives -6 + 1 x 3 = -3 dB.
    value += delta * wheelDecibels[e.mods.isShiftDown() ? 1 : 0];
    controller.setParameterWithRangedValue(gainId, value);
    controller.endChangeGesture(gainId);
}

void MasterGainSliderComponent::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (!e.mods.isCommandDown())
        resetGain(controller);
}

bool MasterGainSliderComponent::keyPressed(const juce::KeyPress& key)
{
    // The description's keyStep sets how far one key step moves; an empty result means the key is
    // not handled, and returning false passes it on.
    const auto target = valuekeys::valueAfterKey(key, controller.getRangedParameterValue(gainId),
                                                 controls::describeParameter(gainId).keyStep,
                                                 controller.getParameterRange(gainId));
    if (!target)
        return false;
    controller.beginChangeGesture(gainId);
    controller.setParameterWithRangedValue(gainId, *target);
    controller.endChangeGesture(gainId);
    // Places the handle at once instead of up to a timer tick later.
    timerCallback();
    return true;
}

void MasterGainSliderComponent::paintOverChildren(juce::Graphics& g)
{
    // Drawn over the children so the handle cannot hide the ring.
    focusring::drawIfFocused(g, *this);
}

juce::String MasterGainSliderComponent::getValueText() const
{
    return controls::withUnit(controller.getTextParameterValue(gainId),
                              controls::describeParameter(gainId).unit);
}

juce::String MasterGainSliderComponent::getTooltip()
{
    return controls::tooltip(getTitle(), getValueText(), true);
}

std::unique_ptr<juce::AccessibilityHandler> MasterGainSliderComponent::createAccessibilityHandler()
{
    return makeValueAccessibilityHandler(*this, juce::AccessibilityRole::slider,
                                         [this] { return getValueText(); });
}

void MasterGainSliderComponent::resized()
{
    // The handle spans the full width and 0.15 of the height, e.g. 30 px of 200; it is placed
    // right away because its position depends on the height.
    handle.setSize(getWidth(), static_cast<int>(static_cast<float>(getHeight()) * handleHeight));
    timerCallback();
}

void MasterGainSliderComponent::paint(juce::Graphics& g)
{
    if (handle.getImage().isValid())
        return; // the panel's artwork draws the track

    // Stand-in track for the drawn cap: a groove along the handle's travel.
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // The groove starts half a handle down and runs 0.87 of the height, so it meets the handle's
    // centre at both ends: at height 200, from 15 to 189.
    const auto top = h * handleHeight * 0.5f;
    g.setColour(juce::Colour(0x66000000));
    g.fillRoundedRectangle(w * 0.5f - 1.5f, top, 3.0f, h * travel, 1.5f);
}

void MasterGainSliderComponent::timerCallback()
{
    const auto normalised = controller.getNormalizedParameterValue(gainId);
    // Normalised 1 puts the top at 0; normalised 0.5 at height 200 puts it at 87.
    handle.setTopLeftPosition(0, static_cast<int>((1.0f - normalised) * static_cast<float>(getHeight()) * travel));
}

//==============================================================================
MasterGainSliderView::MasterGainSliderView(IProcessorStateController& controller) : slider(controller)
{
    addAndMakeVisible(slider);
}

void MasterGainSliderView::resized()
{
    // The slider fills the view before the base View lays out.
    slider.setBounds(getLocalBounds());
    View::resized();
}

} // namespace brisel
