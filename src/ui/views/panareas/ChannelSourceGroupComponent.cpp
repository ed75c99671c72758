/*
 * Owns one icon per channel of a layout plus the handle, and sizes them as a share of the layer on
 * each resize, leaving their positions to the owner. The handle always feeds the constructor's
 * listener. The icons feed whichever listener the last build attached; attachedListener records it
 * so a rebuild or the destructor removes that one.
 */
#include "ui/views/panareas/ChannelSourceGroupComponent.h"

namespace brisel
{

namespace
{
constexpr float iconShare = 0.1f; // of the layer's width and height
} // namespace

ChannelSourceGroupComponent::ChannelSourceGroupComponent(SpeakerLayout::ID layout,
                                                         juce::MouseListener* listener)
    : givenListener(listener)
{
    setInterceptsMouseClicks(false, true);
    handle.addMouseListener(givenListener, false);
    addAndMakeVisible(handle);
    buildSourceComponents(layout, listener);
}

ChannelSourceGroupComponent::~ChannelSourceGroupComponent()
{
    detachListener();
    handle.removeMouseListener(givenListener);
}

void ChannelSourceGroupComponent::detachListener()
{
    if (attachedListener != nullptr)
        for (auto* source : sources)
            source->removeMouseListener(attachedListener);
    attachedListener = nullptr;
}

void ChannelSourceGroupComponent::buildSourceComponents(SpeakerLayout::ID layout,
                                                        juce::MouseListener* listener)
{
    // Runs before clear because it walks the icons that are about to be deleted.
    detachListener();
    sources.clear();
    for (const auto id : layoutDefs().at(layout).speakers)
    {
        auto* source = sources.add(new ChannelSourceComponent(id));
        addAndMakeVisible(source);
        source->addMouseListener(listener, false);
    }
    attachedListener = listener;
    // New icons get their size at once, without waiting for the next resize.
    resized();
}

void ChannelSourceGroupComponent::resized()
{
    const auto width = juce::roundToInt(getWidth() * iconShare);
    const auto height = juce::roundToInt(getHeight() * iconShare);
    for (auto* source : sources)
        source->setSize(width, height);
    handle.setSize(width, height);
}

} // namespace brisel
