/*
 * Shows and flips a boolean link parameter. ToggleImageComponent shows the on or off link from
 * embedded images, or draws it with paths. LinkSwitch polls the parameter into it at 30 Hz once
 * painted. A mouse press on the image, or a press from PressableView, sets the flipped value
 * inside one begin/end gesture and then calls afterSetParameterValue. Props are read only at
 * paint, so nothing switches before the first paint supplies a parameter id.
 */
#include "ui/views/widgets/LinkSwitch.h"

#include "shared/EmbeddedImage.h"

namespace brisel
{

ToggleImageComponent::ToggleImageComponent()
    : onImage(loadEmbeddedImage("LinkOn.png")), offImage(loadEmbeddedImage("LinkOff.png"))
{
    setImage(offImage, juce::RectanglePlacement::centred);
    setBufferedToImage(true);
}

void ToggleImageComponent::setOn(bool shouldBeOn)
{
    // The timer calls this 30 times a second; an unchanged state must not reset the image or
    // repaint.
    if (on == shouldBeOn)
        return;
    on = shouldBeOn;
    setImage(on ? onImage : offImage, juce::RectanglePlacement::centred);
    repaint();
}

void ToggleImageComponent::paint(juce::Graphics& g)
{
    if (getImage().isValid())
    {
        juce::ImageComponent::paint(g);
        return;
    }

    // Stand-in artwork: two interlocked links, light when on, gray when off.
    const auto bounds = getLocalBounds().toFloat();
    // E.g. a 40 x 30 area gives a 24 px square, 2.4 px strokes and links of about 14.9 x 8.2 px,
    // offset 4.08 px either side of the centre before the 45 degree turn.
    const auto size = juce::jmin(bounds.getWidth(), bounds.getHeight()) * 0.8f;
    const auto area = bounds.withSizeKeepingCentre(size, size);
    const auto thickness = juce::jmax(1.5f, size * 0.1f);
    const juce::Rectangle<float> link(0, 0, size * 0.62f, size * 0.34f);
    g.setColour(juce::Colour(on ? 0xffe8f4ff : 0xff6c7077));
    const auto rotation = juce::AffineTransform::rotation(-juce::MathConstants<float>::pi / 4, area.getCentreX(),
                                                          area.getCentreY());
    for (const auto centre : {area.getCentre() - juce::Point<float>(size * 0.17f, 0),
                              area.getCentre() + juce::Point<float>(size * 0.17f, 0)})
    {
        juce::Path path;
        path.addRoundedRectangle(link.withCentre(centre), link.getHeight() * 0.5f);
        g.strokePath(path, juce::PathStrokeType(thickness), rotation);
    }
}

//==============================================================================
LinkSwitch::LinkSwitch(IProcessorStateController& c)
    : PressableView({}, juce::AccessibilityRole::toggleButton), controller(c)
{
    // The switch itself is the toggle button screen readers see.
    image.setAccessible(false);
    image.setMouseCursor(juce::MouseCursor::ParentCursor);
    addAndMakeVisible(image);
    // The image covers the whole view, so presses are heard on it.
    image.addMouseListener(&mouseListener, true);
    mouseListener.onMouseDown = [this](const juce::MouseEvent&) { press(); };
}

void LinkSwitch::setParamId(const juce::String& id)
{
    if (id == paramId)
        return;
    paramId = id;
    setTitle(controller.getParameterName(paramId));
}

juce::String LinkSwitch::getStateText()
{
    if (paramId.isEmpty())
        return {};
    return controller.getBoolParameterValue(paramId) ? "on" : "off";
}

LinkSwitch::~LinkSwitch()
{
    image.removeMouseListener(&mouseListener);
}

void LinkSwitch::paint(juce::Graphics& g)
{
    View::paint(g);
    if (props.contains("paramId"))
        setParamId(props["paramId"].toString());
    if (!isTimerRunning())
        startTimerHz(30);
}

void LinkSwitch::resized()
{
    image.setBounds(getLocalBounds());
}

void LinkSwitch::timerCallback()
{
    image.setOn(controller.getBoolParameterValue(paramId));
}

void LinkSwitch::press()
{
    // Before the script named the parameter there is nothing to switch.
    if (paramId.isEmpty())
        return;

    // The new value is read from the controller, not the image, so a press between ticks still
    // flips the current state.
    const auto newValue = !controller.getBoolParameterValue(paramId);
    controller.beginChangeGesture(paramId);
    controller.setBoolValueNotifyingHost(paramId, newValue);
    controller.endChangeGesture(paramId);
    afterSetParameterValue(newValue);
}

void LinkSwitch::afterSetParameterValue(bool) {}

void LinkSwitch::changeParameterValue(const juce::String& id, const float& normalisedValue)
{
    controller.beginChangeGesture(id);
    controller.setValueNotifyingHost(id, normalisedValue);
    controller.endChangeGesture(id);
}

} // namespace brisel
