/*
 * Shows the logo image filling the view's bounds, pinned left and vertically centred, and shrunk
 * but never enlarged.
 */
#include "ui/views/panels/ProductLogo.h"

#include "shared/EmbeddedImage.h"

namespace brisel
{

ProductLogo::ProductLogoImageComponent::ProductLogoImageComponent()
{
    setImage(loadEmbeddedImage("ProductLogoPocket.png"), juce::RectanglePlacement::xLeft |
                                                             juce::RectanglePlacement::yMid |
                                                             juce::RectanglePlacement::onlyReduceInSize);
    // Lets clicks pass through to the script's view laid over the logo.
    setInterceptsMouseClicks(false, false);
}

ProductLogo::ProductLogo()
{
    addAndMakeVisible(image);
}

void ProductLogo::resized()
{
    image.setBounds(getLocalBounds());
}

} // namespace brisel
