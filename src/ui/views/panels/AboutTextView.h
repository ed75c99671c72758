#pragma once
// A read-only block of about-screen text whose words and size come from the script's "text" and
// "font-size" (points) properties. Created by the editor's view factory; message thread only.

#include "ui/kit/View.h"

namespace brisel
{

class AboutTextView : public blueprint::View
{
public:
    AboutTextView();

    void paint(juce::Graphics& g) override;
    void resized() override;

    const juce::TextEditor& getTextEditor() const noexcept { return textEditor; }

private:
    void activateProp(const juce::Identifier& name, const juce::var& value);
    void setText(const juce::String& text);
    void setFontSize(float size);

    juce::TextEditor textEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutTextView)
};

} // namespace brisel
