/*
 * Wraps a read-only, transparent, multi-line TextEditor that fills the view. On each paint the
 * view's properties are read, and "text" and "font-size" are pushed into the editor. Values that
 * already match are skipped, so repainting does not keep resetting the editor.
 */
#include "ui/views/panels/AboutTextView.h"

namespace brisel
{

AboutTextView::AboutTextView()
{
    textEditor.setReadOnly(true);
    textEditor.setCaretVisible(false);
    textEditor.setMultiLine(true, true);
    textEditor.setColour(juce::TextEditor::textColourId, juce::Colour(224, 224, 224));
    textEditor.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentWhite);
    textEditor.setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textEditor.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    textEditor.setLineSpacing(1.2f);
    addAndMakeVisible(textEditor);
}

void AboutTextView::paint(juce::Graphics& g)
{
    View::paint(g);
    // Properties take effect in paint, not when they are set, so a script change shows only after
    // the next repaint; activateProp ignores names other than the two it knows.
    for (const auto& property : getProperties())
        activateProp(property.name, property.value);
}

void AboutTextView::resized()
{
    textEditor.setBounds(getLocalBounds());
}

void AboutTextView::activateProp(const juce::Identifier& name, const juce::var& value)
{
    if (name == juce::Identifier("text"))
        setText(value.toString());
    else if (name == juce::Identifier("font-size"))
        setFontSize(static_cast<float>(value));
}

void AboutTextView::setText(const juce::String& text)
{
    // Compared first because replacing the contents on every paint would reset the editor's text
    // each time.
    if (textEditor.getText() != text)
        textEditor.setText(text, true);
}

void AboutTextView::setFontSize(float size)
{
    // A zero or negative size is ignored, and so is a size equal to the current height, which
    // spares reapplying the font on every paint.
    if (size <= 0.0f || size == textEditor.getFont().getHeight())
        return;
    // The default sans-serif face is the embedded Roboto the editor installs.
    textEditor.applyFontToAllText(
        juce::Font(juce::Font::getDefaultSansSerifFontName(), size, juce::Font::plain));
}

} // namespace brisel
