#pragma once
// The input layer of the top view: one icon per input channel above the source group's handle. The
// layer itself ignores the mouse; the icons and the handle all feed one listener, so dragging any of
// them moves the group. Icons and handle are a tenth of the layer's size; the owner places them.
// Message thread only.

#include "ui/views/panareas/TopViewIcons.h"

namespace brisel
{

class ChannelSourceGroupComponent : public juce::Component
{
public:
    /** listener must outlive the layer. */
    ChannelSourceGroupComponent(SpeakerLayout::ID layout, juce::MouseListener* listener);
    ~ChannelSourceGroupComponent() override;

    /** Replaces the channel icons by those of the layout, in channel order. Throws std::out_of_range for
        a layout the table does not hold. */
    void buildSourceComponents(SpeakerLayout::ID layout, juce::MouseListener* listener);

    void resized() override;

    int getNumSources() const noexcept { return sources.size(); }
    ChannelSourceComponent& getSource(int channel) { return *sources[channel]; }
    HandleImageComponent& getHandle() noexcept { return handle; }

private:
    void detachListener();

    juce::OwnedArray<ChannelSourceComponent> sources;
    HandleImageComponent handle;
    juce::MouseListener* const givenListener;
    juce::MouseListener* attachedListener = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelSourceGroupComponent)
};

} // namespace brisel
