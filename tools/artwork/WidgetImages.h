#pragma once
// The images of the value widgets: knob indicators, the transcoding-quality bars, the fader cap, the
// link symbols and the attenuation-plot handles. Each function returns a new ARGB image with at least
// twice the pixels its widget shows at the editor's default size, so that it stays sharp at twice that
// size; the bars, the cap and the handles are drawn at twice their sizes below. Message thread only.

#include <juce_graphics/juce_graphics.h>

namespace artwork
{

/** A rotating knob pointer at 12 o'clock on a transparent square, in the colour of a script colour name. */
juce::Image drawKnobIndicator(const juce::String& colourName);

/** The quality bar with its knob at order 1 to 7 (464 x 64, drawn at 928 x 128). */
juce::Image drawTranscodeBar(int order);

/** The quality bar without a knob, greyed (446 x 63, drawn at 892 x 126). */
juce::Image drawTranscodeDisabled();

/** The master-gain fader cap (33 x 49, drawn at 66 x 98). */
juce::Image drawSliderHandle();

/** A chain-link symbol, light when on and grey when off (125 x 125). */
juce::Image drawLinkSymbol(bool on);

/** A plot handle dot (16 x 16, drawn at 32 x 32). */
juce::Image drawAttenuationHandle(juce::Colour colour);

} // namespace artwork
