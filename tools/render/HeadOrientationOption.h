#pragma once

// --head-yaw, --head-pitch, --head-roll: renders with the listener's head held at an orientation, as a head
// tracker would send it. The orientation is no parameter: it goes to the hosted plug-in in its saved
// state, as the head-tracking settings of a restored project.

#include <tracking/TrackerAngles.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>

namespace brisel::render
{

/** Throws std::runtime_error when the plug-in's state cannot carry the orientation. */
void holdHeadOrientation(juce::AudioPluginInstance& plugin, const tracker::YawPitchRoll& angles, std::ostream& out);

} // namespace brisel::render
