#pragma once
// The product's own images: logos, the help icon, the about-screen background and the modal veil.
// Message thread only.

#include <juce_graphics/juce_graphics.h>

namespace artwork
{

/** "ProductLogoPocket.png" (442 x 54, twice the 221 x 27 the logo's place holds at most at the
    default size): the product name. */
juce::Image drawProductLogoPocket();
/** "ProductLogo.png" (442 x 54): maker and product. */
juce::Image drawProductLogo();
/** "Help Icon.png" (40 x 40). */
juce::Image drawHelpIcon();
/** "AboutBG.png" (980 x 978): a dark panel the light about text stays legible on, in either skin. */
juce::Image drawAboutBackground();
/** "Modal.png" (1232 x 860): the frame of a modal panel. */
juce::Image drawModal();

} // namespace artwork
