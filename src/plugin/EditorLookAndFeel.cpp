/*
 * Builds the editor's look and feel from a fixed colour scheme and sets the embedded Roboto font
 * as the default sans-serif typeface when it is found. The object is the process-wide default look
 * and feel from construction until destruction.
 */
#include "plugin/EditorLookAndFeel.h"

#include "shared/EmbeddedResources.h"

namespace brisel
{

namespace
{
juce::LookAndFeel_V4::ColourScheme makeColourScheme()
{
    return {0xcc000000, 0xbb353a40, 0x99000000, 0x00000000, 0xffe0e0e0,
            0xff353a40, 0xff232323, 0xffff9898, 0xffe0e0e0};
}
} // namespace

EditorLookAndFeel::EditorLookAndFeel() : juce::LookAndFeel_V4(makeColourScheme())
{
    const auto font = getEmbeddedResource("Roboto-Regular.ttf");
    // With no embedded font the system default typeface stays.
    if (!font.isEmpty())
        setDefaultSansSerifTypeface(juce::Typeface::createSystemTypefaceFor(font.data, font.size));
    juce::LookAndFeel::setDefaultLookAndFeel(this);
}

EditorLookAndFeel::~EditorLookAndFeel()
{
    // The default is cleared only if it is still this object, so a look and feel installed later
    // by other code is left in place.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

} // namespace brisel
