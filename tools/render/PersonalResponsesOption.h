#pragma once

// --hrtf: renders with a listener's own SOFA set. The file is read and checked with the plug-in's own
// code first, so that a bad file ends the run with the plug-in's message; then its path and hash go to
// the hosted plug-in in its saved state, as a restored project would carry them.

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>

namespace brisel::render
{

/** Throws std::runtime_error with the reason when the file is refused or the plug-in's state cannot
    carry it. */
void usePersonalResponses(juce::AudioPluginInstance& plugin, const juce::File& sofaFile, std::ostream& out);

} // namespace brisel::render
