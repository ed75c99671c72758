#pragma once
// The output layer of the top view: one icon per output speaker at its direction, turned by its
// azimuth, with upper speakers stacked in front of middle and lower ones; for headphones one headphone
// icon just above the centre. Ignores the mouse. Message thread only.

#include "ui/views/panareas/TopViewIcons.h"

namespace brisel
{

class SpeakerGroupComponent : public juce::Component
{
public:
    /** Throws std::out_of_range for a layout the table does not hold. */
    explicit SpeakerGroupComponent(SpeakerLayout::ID layout);

    /** Replaces the icons by those of the layout given at construction. */
    void buildSpeakerComponents();

    void resized() override;

    int getNumSpeakers() const noexcept { return speakers.size(); }
    SpeakerComponent& getSpeaker(int index) { return *speakers[index]; }

private:
    const SpeakerLayout::ID layout;
    juce::OwnedArray<SpeakerComponent> speakers;
    std::vector<juce::Vector3D<double>> positions; // of speakers, in the same order

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SpeakerGroupComponent)
};

} // namespace brisel
