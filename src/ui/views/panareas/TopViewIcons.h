#pragma once
// The icons of the top view: one per input channel, the source group's handle, one per output speaker.
// Each is an embedded image, buffered so that moving it costs no redraw. Message thread only.

#include "shared/ChannelConfig.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brisel
{

/** Which ring a speaker belongs to by the height z of its direction: 2 above the listener's plane, 1 in
    it (within 0.01), 0 below. */
int speakerHeightRank(double z) noexcept;

/** One input channel's icon, chosen by its speaker's label and kept at the image's full size (twice
    what the view shows at its default size, so it stays sharp at twice that); LFE channels and unknown
    speakers have none. It shows a drag cursor. */
class ChannelSourceComponent : public juce::ImageComponent
{
public:
    explicit ChannelSourceComponent(speaker::ID id);

    /** "ChannelSource_<label>.png", or a null image for speakers without an icon. */
    static juce::Image getSourceImageFromMemory(speaker::ID id);
};

/** The source group's handle, "handle_pan.png", with a drag cursor. */
class HandleImageComponent : public juce::ImageComponent
{
public:
    HandleImageComponent();
};

/** One output speaker, turned clockwise about its centre by its azimuth (radians), or the headphone. */
class SpeakerComponent : public juce::ImageComponent
{
public:
    SpeakerComponent(float angle, speaker::ID id, bool isHeadphone);

    /** The speaker's image by height: top, upper, middle or lower ring; a null image for LFE speakers
        and unknown identifiers. */
    static juce::Image getSpeakerImageFromMemory(speaker::ID id);

    bool isHeadphoneIcon() const noexcept { return isHeadphone; }

private:
    const bool isHeadphone;
};

} // namespace brisel
