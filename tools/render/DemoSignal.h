#pragma once

// The built-in demo: a few seconds of mono plucked tones with noisy attacks, generated in code, and the
// orbit it is rendered along when no path is given.

#include "CirclePath.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace brisel::render
{
constexpr double demoSeconds = 6.0;
constexpr double demoSampleRate = 48000.0;

/** One turn around the listener over the whole demo. */
constexpr CirclePath demoOrbit{2.0, demoSeconds};

/** A reader over the signal generated at that rate, so the demo goes down the same road as an input file. */
std::unique_ptr<juce::AudioFormatReader> createDemoSignalReader(double sampleRate);
} // namespace brisel::render
