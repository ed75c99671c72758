/*
 * Loads the about background once and stretches it over the view's bounds on each paint, buffered
 * to an image between repaints.
 */
#include "ui/views/panels/AboutBGView.h"

#include "shared/EmbeddedImage.h"

namespace brisel
{

AboutBGView::AboutBGView() : image(loadEmbeddedImage("AboutBG.png"))
{
    setBufferedToImage(true);
}

void AboutBGView::paint(juce::Graphics& g)
{
    View::paint(g);
    g.drawImage(image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

} // namespace brisel
