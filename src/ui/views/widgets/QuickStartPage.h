#pragma once
// The quick-start page that ships in the plug-in's bundle (made from the README's usage section at
// build time), and opening it in the default browser. Message thread only.

#include <juce_core/juce_core.h>

namespace brisel
{

/** File name of the page in the bundle's resources folder. */
inline constexpr const char* quickStartFileName = "quick-start.html";

/** The page next to the running binary: Contents/Resources of a VST3 bundle, or the folder of the
    library in an LV2 bundle or of the stand-alone program; a file that does not exist when the page
    is not installed. */
juce::File findQuickStartPage();

/** Asks the desktop to show the page; returns at once, and does nothing when the page or a browser is
    missing. */
void openInDefaultBrowser(const juce::URL& page);

} // namespace brisel
