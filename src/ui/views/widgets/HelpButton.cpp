/*
 * Shows an icon over the whole button. A mouse-down on the icon, forwarded to the button, or a
 * keyboard press calls press(). press() hands the quick-start page's URL to the page opener.
 */
#include "ui/views/widgets/HelpButton.h"

#include "shared/EmbeddedImage.h"
#include "ui/views/widgets/QuickStartPage.h"

namespace brisel
{

HelpButton::HelpImageComponent::HelpImageComponent()
{
    setImage(loadEmbeddedImage("Help Icon.png"), juce::RectanglePlacement::centred);
}

HelpButton::HelpButton(PageOpener opener)
    : PressableView("Help", juce::AccessibilityRole::button),
      openPage(opener ? std::move(opener) : PageOpener(openInDefaultBrowser))
{
    setDescription("Opens the quick-start page");
    image.setAccessible(false);
    image.setMouseCursor(juce::MouseCursor::ParentCursor);
    addAndMakeVisible(image);
    // Presses on the image reach the button, so the script's handlers see them too.
    image.addMouseListener(this, false);
}

HelpButton::~HelpButton()
{
    image.removeMouseListener(this);
}

void HelpButton::resized()
{
    image.setBounds(getLocalBounds());
}

void HelpButton::mouseDown(const juce::MouseEvent& e)
{
    // The base handler runs for every mouse-down, whichever component it came from.
    View::mouseDown(e);
    // Only mouse-downs from the icon open the page.
    if (e.eventComponent == &image)
        press();
}

void HelpButton::press()
{
    openPage(juce::URL(findQuickStartPage()));
}

} // namespace brisel
