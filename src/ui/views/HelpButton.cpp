#include "ui/views/HelpButton.h"

#include "ui/views/EmbeddedImage.h"
#include "ui/views/QuickStartPage.h"

namespace brisel
{

HelpButton::HelpImageComponent::HelpImageComponent()
{
    setImage(loadEmbeddedImage("Help Icon.png"), juce::RectanglePlacement::centred);
}

HelpButton::HelpButton(PageOpener opener)
    : openPage(opener ? std::move(opener) : PageOpener(openInDefaultBrowser))
{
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
    View::mouseDown(e);
    if (e.eventComponent == &image)
        openPage(juce::URL(findQuickStartPage()));
}

} // namespace brisel
