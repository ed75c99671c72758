/*
 * Wraps a combo box as a script view. Script props are mapped by name to box colours, items,
 * selection and an onChange callback, and all of them are applied again on each paint. Two
 * look-and-feel objects are kept, one with the arrow and one without, and popup colours are
 * written to both. Subclasses fill the box through showItems.
 */
#include "ui/views/widgets/ComboBoxView.h"

#include "ui/views/interaction/ControlDescription.h"
#include "ui/views/interaction/ValueAccessibility.h"

namespace brisel
{

namespace
{
juce::Colour readColour(const juce::var& value)
{
    return juce::Colour::fromString(value.toString());
}
} // namespace

ComboBoxView::ComboBoxView()
{
    box.setLookAndFeel(&lookAndFeel);
    addAndMakeVisible(box);
}

ComboBoxView::~ComboBoxView()
{
    // The box must drop its pointer to the look-and-feel members before they are destroyed.
    box.setLookAndFeel(nullptr);
}

void ComboBoxView::paint(juce::Graphics& g)
{
    View::paint(g);
    // Each paint applies every prop again. Setting the same selection sends no change, and options
    // only relabel items already present.
    for (const auto& prop : props)
        activateProp(prop.name, prop.value);
}

std::unique_ptr<juce::AccessibilityHandler> ComboBoxView::NamedComboBox::createAccessibilityHandler()
{
    // The accessible value is the box's text, and both press and show-menu open the popup.
    return makeValueAccessibilityHandler(
        *this, juce::AccessibilityRole::comboBox, [this] { return getText(); },
        juce::AccessibilityActions()
            .addAction(juce::AccessibilityActionType::press, [this] { showPopup(); })
            .addAction(juce::AccessibilityActionType::showMenu, [this] { showPopup(); }));
}

juce::String ComboBoxView::getTooltip()
{
    // The tooltip joins the box's title and its current text.
    return controls::tooltip(box.getTitle(), box.getText(), false);
}

void ComboBoxView::resized()
{
    box.setBounds(getLocalBounds());
    View::resized();
}

ComboBoxView::Prop ComboBoxView::getPropFromIdentifier(const juce::Identifier& name)
{
    // Names are matched as exact strings; any other prop name maps to none and is ignored.
    static const std::pair<const char*, Prop> names[] = {
        {"value", Prop::value},
        {"background-color", Prop::backgroundColor},
        {"color", Prop::color},
        {"options", Prop::options},
        {"onChange", Prop::onChange},
        {"arrow-color", Prop::arrowColor},
        {"button-color", Prop::buttonColor},
        {"focused-outline-color", Prop::focusedOutlineColor},
        {"outline-color", Prop::outlineColor},
        {"popup-color", Prop::popupColor},
        {"highlight-color", Prop::highlightColor},
        {"highlight-background-color", Prop::highlightBackgroundColor},
        {"no-arrow", Prop::noArrow},
    };
    for (const auto& [text, prop] : names)
        if (name.toString() == text)
            return prop;
    return Prop::none;
}

void ComboBoxView::activateProp(const juce::Identifier& name, const juce::var& value)
{
    switch (getPropFromIdentifier(name))
    {
    case Prop::value:
        // A numeric value is taken as an item ID. The notification is async, so listeners hear of
        // the change later on the message thread.
        box.setSelectedId(static_cast<int>(value), juce::sendNotificationAsync);
        break;
    case Prop::backgroundColor:
        box.setColour(juce::ComboBox::backgroundColourId, readColour(value));
        break;
    case Prop::color:
        box.setColour(juce::ComboBox::textColourId, readColour(value));
        break;
    case Prop::options:
        if (const auto* options = value.getArray())
            addOptions(*options);
        break;
    case Prop::onChange:
        // A value that is not a method leaves any earlier callback in place.
        if (value.isMethod())
            box.onChange = [this, callback = value]
            {
                const juce::var argument(box.getSelectedId());
                // The callback gets the selected item ID as its single argument and an undefined
                // this.
                callback.getNativeFunction()(juce::var::NativeFunctionArgs(juce::var(), &argument, 1));
            };
        break;
    case Prop::arrowColor:
        box.setColour(juce::ComboBox::arrowColourId, readColour(value));
        break;
    case Prop::buttonColor:
        box.setColour(juce::ComboBox::buttonColourId, readColour(value));
        break;
    case Prop::focusedOutlineColor:
        box.setColour(juce::ComboBox::focusedOutlineColourId, readColour(value));
        break;
    case Prop::outlineColor:
        box.setColour(juce::ComboBox::outlineColourId, readColour(value));
        break;
    case Prop::popupColor:
        setMenuColour(juce::PopupMenu::backgroundColourId, value);
        break;
    case Prop::highlightColor:
        setMenuColour(juce::PopupMenu::highlightedBackgroundColourId, value);
        break;
    case Prop::highlightBackgroundColor:
        setMenuColour(juce::PopupMenu::highlightedTextColourId, value);
        break;
    case Prop::noArrow:
        // Once set, the no-arrow look stays, since no prop switches back.
        box.setLookAndFeel(&lookAndFeelNoArrow);
        break;
    case Prop::none:
        break;
    }
}

void ComboBoxView::setMenuColour(int colourId, const juce::var& value)
{
    // Written to both look-and-feels so the popup keeps its colours whichever one the box uses.
    lookAndFeel.setColour(colourId, readColour(value));
    lookAndFeelNoArrow.setColour(colourId, readColour(value));
}

void ComboBoxView::showItems(const juce::StringArray& labels, int selectedItemId)
{
    // Clearing and reselecting both notify asynchronously, so listeners hear about the change only
    // after the new items are in place.
    box.clear(juce::sendNotificationAsync);
    for (int i = 0; i < labels.size(); ++i)
        box.addItem(labels[i], i + 1);
    box.setSelectedId(selectedItemId, juce::sendNotificationAsync);
}

void ComboBoxView::addOptions(const juce::Array<juce::var>& options)
{
    for (const auto& option : options)
    {
        // Each option's numeric value becomes its ID; an existing ID is relabelled instead of
        // being added twice.
        const auto id = static_cast<int>(option["value"]);
        const auto label = option["label"].toString();
        if (box.indexOfItemId(id) < 0)
            box.addItem(label, id);
        else
            box.changeItemText(id, label);
    }
}

} // namespace brisel
