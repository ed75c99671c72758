#pragma once

// Opens the audio file to render, with an error that says why when it cannot be used.

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace brisel::render
{
/** A reader over a mono or stereo file that holds audio; throws std::runtime_error otherwise. */
std::unique_ptr<juce::AudioFormatReader> openInputFile(const juce::File& file);
} // namespace brisel::render
