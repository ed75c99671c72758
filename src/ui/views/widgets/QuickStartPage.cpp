/*
 * Finds the bundled quick-start page beside the running binary and hands a page to the desktop's
 * browser, skipping local files that do not exist.
 */
#include "ui/views/widgets/QuickStartPage.h"

namespace brisel
{

juce::File findQuickStartPage()
{
    const auto binaryFolder =
        juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory();
    // The Resources sibling is tried first, then the binary's own folder.
    for (const auto& candidate : {binaryFolder.getSiblingFile("Resources").getChildFile(quickStartFileName),
                                  binaryFolder.getChildFile(quickStartFileName)})
        if (candidate.existsAsFile())
            return candidate;
    // When neither exists, this path does not exist either, and openInDefaultBrowser then does
    // nothing.
    return binaryFolder.getChildFile(quickStartFileName);
}

void openInDefaultBrowser(const juce::URL& page)
{
    if (page.isLocalFile() && !page.getLocalFile().existsAsFile())
        return;
    // Starts the desktop's opener without waiting for it.
    page.launchInDefaultBrowser();
}

} // namespace brisel
