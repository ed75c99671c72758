#pragma once

// A WAV file that is written next to its target and moved into place only when complete, so a run
// that fails leaves no partial output behind (and an older file at the target untouched).

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace brisel::render
{
class PendingWavFile
{
public:
    /** Creates the target's folder if needed; throws std::runtime_error when it cannot be written. */
    PendingWavFile(const juce::File& target, double sampleRate, int numChannels);

    /** Appends samples of the buffer's first channels, as many as the file has; throws
        std::runtime_error on failure. */
    void write(const juce::AudioBuffer<float>& buffer, int startSample, int numSamples);

    /** Finishes the file and moves it onto the target; throws std::runtime_error on failure. */
    void commit();

private:
    juce::File target;
    juce::TemporaryFile temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;

    JUCE_DECLARE_NON_COPYABLE(PendingWavFile)
};
} // namespace brisel::render
