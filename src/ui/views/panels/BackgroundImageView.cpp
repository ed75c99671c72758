/*
 * Loads the four skin images once and draws the one the configuration tree's flags choose,
 * stretched over the view. The view listens to the tree and repaints on any property change or
 * redirection. Each paint reads the flags afresh through getCurrentSkin.
 */
#include "ui/views/panels/BackgroundImageView.h"

#include "shared/ConfigStateProperties.h"
#include "shared/EmbeddedImage.h"

namespace brisel
{

BackgroundImageView::BackgroundImageView(juce::ValueTree& tree)
    : skins{loadEmbeddedImage("SkinLight.png"), loadEmbeddedImage("SkinLightAdvanced.png"),
            loadEmbeddedImage("SkinDark.png"), loadEmbeddedImage("SkinDarkAdvanced.png")},
      configTree(tree)
{
    setBufferedToImage(true);
    configTree.addListener(this);
}

BackgroundImageView::~BackgroundImageView()
{
    configTree.removeListener(this);
}

const juce::Image& BackgroundImageView::getCurrentSkin() const
{
    const bool dark = configTree.getProperty(ConfigStateProperties::isDark, false);
    const bool advanced = configTree.getProperty(ConfigStateProperties::isAdvanced, false);
    // The index is 2 * dark + advanced: dark and advanced gives 3, the last entry, while missing
    // flags count as false and give entry 0.
    return skins[size_t(2 * int(dark) + int(advanced))];
}

void BackgroundImageView::paint(juce::Graphics& g)
{
    View::paint(g);
    g.drawImage(getCurrentSkin(), getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void BackgroundImageView::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&)
{
    // Any property of the tree triggers a repaint, not only the two flags.
    repaint();
}

void BackgroundImageView::valueTreeRedirected(juce::ValueTree&)
{
    repaint();
}

} // namespace brisel
