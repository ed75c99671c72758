#pragma once
// A loudspeaker cabinet as the 3-D view's camera sees it: turned to face the listener from its
// direction, looked at from behind the listener. Message thread only.

#include <juce_graphics/juce_graphics.h>
#include <juce_opengl/juce_opengl.h>

namespace artwork
{

/** Paints the cabinet for a unit scene direction (x right, y front, z up) into a square. */
void paintSpeakerSprite(juce::Graphics& g, juce::Rectangle<float> area, juce::Vector3D<double> direction);

/** The soft floor shadow under a sprite. */
void paintFloorShadow(juce::Graphics& g, juce::Rectangle<float> area);

} // namespace artwork
