/*
 * Draws the output layout's speakers, or a single headphone icon for a binaural output, as a layer
 * that ignores the mouse. buildSpeakerComponents creates the icons and the positions that resized
 * then uses: resized sizes each icon as a share of the layer and centres it at its layout
 * position.
 */
#include "ui/views/panareas/SpeakerGroupComponent.h"

#include "ui/views/panareas/TopViewMapping.h"

#include <cmath>

namespace brisel
{

namespace
{
constexpr float speakerShare = 0.1f; // of the layer's width and height
constexpr float headphoneShare = 0.13f;
const juce::Point<float> headphoneCentre{0.5f, 0.465f}; // relative: just above the listener
} // namespace

SpeakerGroupComponent::SpeakerGroupComponent(SpeakerLayout::ID id) : layout(id)
{
    setInterceptsMouseClicks(false, false);
}

void SpeakerGroupComponent::buildSpeakerComponents()
{
    speakers.clear();
    positions.clear();
    if (SpeakerLayout::isBinaural(layout))
    {
        // The headphone icon sits at angle 0 with no layout positions; resized places it by
        // headphoneCentre instead.
        addAndMakeVisible(speakers.add(new SpeakerComponent(0.0f, speaker::centre, true)));
        return;
    }

    positions = SpeakerLayout::getInitialSpeakerLayout(layout);
    const auto& ids = layoutDefs().at(layout).speakers;
    // Trimmed to the shorter list so that ids[k] and speakers[k] exist for each position.
    positions.resize(std::min(positions.size(), ids.size()));
    // The icon's angle is atan2(x, y): 0 for a position on the +y axis and π/2 for one on the +x
    // axis.
    for (size_t k = 0; k < positions.size(); ++k)
        speakers.add(new SpeakerComponent(static_cast<float>(std::atan2(positions[k].x, positions[k].y)),
                                          ids[k], false));

    // Stacked by ring, lower first, so that upper speakers lie in front of middle ones and middle ones
    // in front of lower ones; channel order within a ring.
    for (const int rank : {0, 1, 2})
        for (size_t k = 0; k < positions.size(); ++k)
            if (speakerHeightRank(positions[k].z) == rank)
                addAndMakeVisible(speakers[static_cast<int>(k)]);
}

void SpeakerGroupComponent::resized()
{
    const auto width = static_cast<float>(getWidth()), height = static_cast<float>(getHeight());
    if (SpeakerLayout::isBinaural(layout))
    {
        for (auto* headphone : speakers)
        {
            headphone->setBounds(0, 0, juce::roundToInt(width * headphoneShare),
                                 juce::roundToInt(height * headphoneShare));
            headphone->setCentreRelative(headphoneCentre.x, headphoneCentre.y);
        }
        return;
    }

    for (int k = 0; k < speakers.size(); ++k)
    {
        auto* icon = speakers[k];
        // Example: a 400 × 400 layer gives 40 px speakers; the headphone above gets 52 px.
        icon->setSize(juce::roundToInt(width * speakerShare), juce::roundToInt(height * speakerShare));
        const auto centre = topViewRelativePoint(positions[static_cast<size_t>(k)]);
        icon->setCentreRelative(centre.x, centre.y);
    }
}

} // namespace brisel
