/*
 * Keeps the script's properties in a NamedValueSet and repaints on every change. paint reads them
 * back, and so do the mouse handlers, which look up their callback there. Each mouse event becomes
 * an object with local and screen coordinates, passed to the property named after the event.
 */
#include "ui/kit/View.h"

namespace blueprint
{

void View::setProperty(const juce::Identifier& name, const juce::var& value)
{
    if (value.isVoid() || value.isUndefined())
        props.remove(name);
    else
        props.set(name, value);

    // Removing "visible" shows the view again; any other value is cast to bool.
    if (name == juce::Identifier("visible"))
        setVisible(value.isVoid() || value.isUndefined() || static_cast<bool>(value));
    repaint();
}

void View::addChild(View* child, int index)
{
    // With JUCE, index -1 puts the child on top of its siblings.
    addAndMakeVisible(child, index);
}

juce::Colour View::parseColour(const juce::var& value, juce::Colour fallback)
{
    const auto text = value.toString().trim().trimCharactersAtStart("#");
    // Non-hex text gives the fallback. Otherwise "ff8800" becomes 0xffff8800, while eight digits
    // keep their own alpha.
    if (text.isEmpty() || !text.containsOnly("0123456789abcdefABCDEF"))
        return fallback;
    // Six digits mean an opaque RGB colour, as on the web.
    return juce::Colour(
        static_cast<juce::uint32>(text.getHexValue64() | (text.length() <= 6 ? 0xff000000 : 0)));
}

void View::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // A missing radius or width reads as 0, so a view without them draws square corners and no
    // border.
    const float radius = props.getWithDefault("border-radius", 0.0f);
    const float borderWidth = props.getWithDefault("border-width", 0.0f);

    if (props.contains("background-color"))
    {
        g.setColour(parseColour(props["background-color"], juce::Colours::transparentBlack));
        g.fillRoundedRectangle(bounds, radius);
    }

    if (borderWidth > 0.0f && props.contains("border-color"))
    {
        g.setColour(parseColour(props["border-color"], juce::Colours::transparentBlack));
        // The stroke is centred on its path, so insetting by half the width keeps the border
        // inside the view.
        g.drawRoundedRectangle(bounds.reduced(borderWidth * 0.5f), radius, borderWidth);
    }
}

void View::invokeCallback(const juce::Identifier& name, const juce::var& event)
{
    const auto& callback = props[name];
    if (!callback.isMethod())
        return;
    juce::var thisObject;
    // Called with a void this and the event as the only argument.
    callback.getNativeFunction()(juce::var::NativeFunctionArgs(thisObject, &event, 1));
}

void View::forwardMouseEvent(const juce::Identifier& name, const juce::MouseEvent& e)
{
    // The reference-counted pointer keeps the event object alive while the var wrapping it is in
    // use during the call.
    auto event = juce::DynamicObject::Ptr(new juce::DynamicObject());
    event->setProperty("x", e.position.x);
    event->setProperty("y", e.position.y);
    event->setProperty("screenX", e.getScreenPosition().x);
    event->setProperty("screenY", e.getScreenPosition().y);
    invokeCallback(name, juce::var(event.get()));
}

void View::mouseDown(const juce::MouseEvent& e)
{
    forwardMouseEvent("onMouseDown", e);
}
void View::mouseUp(const juce::MouseEvent& e)
{
    forwardMouseEvent("onMouseUp", e);
}
void View::mouseDrag(const juce::MouseEvent& e)
{
    forwardMouseEvent("onMouseDrag", e);
}
void View::mouseDoubleClick(const juce::MouseEvent& e)
{
    forwardMouseEvent("onMouseDoubleClick", e);
}
void View::mouseEnter(const juce::MouseEvent& e)
{
    forwardMouseEvent("onMouseEnter", e);
}
void View::mouseExit(const juce::MouseEvent& e)
{
    forwardMouseEvent("onMouseExit", e);
}

} // namespace blueprint
