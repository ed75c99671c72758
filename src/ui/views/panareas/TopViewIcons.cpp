/*
 * Loads the top view's icons from embedded images. A speaker identifier is looked up in the
 * speaker definition table, and its entry picks the image: by label for channel sources, or by
 * height ring for output speakers. LFE speakers and identifiers missing from the table get a null
 * image. Each component sets its image in its constructor and is buffered to an image.
 */
#include "ui/views/panareas/TopViewIcons.h"

#include "shared/EmbeddedImage.h"

namespace brisel
{

namespace
{
// Returns null rather than throwing for an identifier missing from the table, so both image
// lookups can fall back to a null image.
const speaker::Info* infoFor(speaker::ID id)
{
    const auto& table = speaker::definitions();
    const auto found = table.find(id);
    return found == table.end() ? nullptr : &found->second;
}

juce::Image iconImageFor(const speaker::Info* info)
{
    if (info == nullptr || info->type == speaker::Type::lfe)
        return {};
    return loadEmbeddedImage(("ChannelSource_" + info->label + ".png").toRawUTF8());
}
} // namespace

int speakerHeightRank(double z) noexcept
{
    constexpr double tolerance = 0.01;
    // z = 0.005 lies within the tolerance and gives 1, z = 0.3 gives 2, and z = -0.02 gives 0; the
    // rank indexes the lower-to-upper ringImages array in getSpeakerImageFromMemory.
    return z > tolerance ? 2 : (z < -tolerance ? 0 : 1);
}

ChannelSourceComponent::ChannelSourceComponent(speaker::ID id)
{
    setImage(getSourceImageFromMemory(id));
    setBufferedToImage(true);
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

juce::Image ChannelSourceComponent::getSourceImageFromMemory(speaker::ID id)
{
    return iconImageFor(infoFor(id));
}

HandleImageComponent::HandleImageComponent()
{
    setImage(loadEmbeddedImage("handle_pan.png"));
    setSize(32, 32);
    setBufferedToImage(true);
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

SpeakerComponent::SpeakerComponent(float angle, speaker::ID id, bool headphone) : isHeadphone(headphone)
{
    setBufferedToImage(true);
    // The headphone icon ignores id entirely, so any identifier may be passed with headphone set.
    setImage(isHeadphone ? loadEmbeddedImage("Headphone.png") : getSpeakerImageFromMemory(id));
    setTransform(juce::AffineTransform::rotation(angle));
}

juce::Image SpeakerComponent::getSpeakerImageFromMemory(speaker::ID id)
{
    const auto* info = infoFor(id);
    if (info == nullptr || info->type == speaker::Type::lfe)
        return {};
    // The top speaker is tested before the ring lookup, so it gets its own image whatever its
    // height.
    if (id == speaker::top)
        return loadEmbeddedImage("LeftPanAreaTopSpeaker.png");

    const char* const ringImages[] = {"LeftPanAreaSpeaker_Lower.png", "LeftPanAreaSpeaker_Middle.png",
                                      "LeftPanAreaSpeaker_Upper.png"};
    return loadEmbeddedImage(ringImages[speakerHeightRank(info->position.z)]);
}

} // namespace brisel
