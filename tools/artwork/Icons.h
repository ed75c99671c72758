#pragma once
// The icons of the two pan areas, painted into any square so the single images and the 3-D view's
// atlases share one drawing. Message thread only.

#include <juce_graphics/juce_graphics.h>

namespace artwork
{

/** A source ball carrying its channel label. */
void paintChannelSource(juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label);

/** The group handle: a ring with a cross. */
void paintPanHandle(juce::Graphics& g, juce::Rectangle<float> area);

/** A headphone seen from the front. */
void paintHeadphone(juce::Graphics& g, juce::Rectangle<float> area);

/** Where a top-view speaker sits relative to the listener's ear height. */
enum class SpeakerHeight
{
    upper,
    middle,
    lower,
    top
};

/** A speaker seen from above, marked by its height. */
void paintTopViewSpeaker(juce::Graphics& g, juce::Rectangle<float> area, SpeakerHeight height);

/** The top view of an ambisonic sound field: rings with a front marker at 12 o'clock. */
void paintAmbisonicField(juce::Graphics& g, juce::Rectangle<float> area);

/** A new transparent ARGB image of this size. */
juce::Image blankImage(int width, int height);

} // namespace artwork
