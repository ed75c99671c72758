// The built-in demo signal.
#include "DemoSignal.h"

#include <cmath>

namespace brisel::render
{
namespace
{
// At 48 kHz each note lasts 16000 samples, so six notes fill 2 seconds and the 6-second demo plays
// the arpeggio three times.
constexpr int notesPerSecond = 3;

// Broadband attacks and a few harmonics make the direction easy to hear on headphones.
juce::AudioBuffer<float> makeDemoSignal(double sampleRate)
{
    const double arpeggio[] = {220.0, 261.63, 329.63, 440.0, 329.63, 261.63};
    const auto length = static_cast<int>(sampleRate * demoSeconds);
    const auto noteLength = static_cast<int>(sampleRate) / notesPerSecond;
    juce::AudioBuffer<float> signal(1, length);
    // The fixed seed gives the same noise, and so the same signal, on every run.
    juce::Random random(1);
    for (int index = 0; index < length; ++index)
    {
        const auto frequency = arpeggio[static_cast<size_t>(index / noteLength) % std::size(arpeggio)];
        // time restarts at each note, so both envelopes restart with it.
        const auto time = (index % noteLength) / sampleRate;
        const auto phase = juce::MathConstants<double>::twoPi * frequency * time;
        // Harmonic weights of 1, 0.5 and 0.25 bound the tone by 1.75; exp(-5t) leaves about 19% of
        // it at the end of a third-second note.
        const auto tone = (std::sin(phase) + 0.5 * std::sin(2.0 * phase) + 0.25 * std::sin(3.0 * phase)) *
                          std::exp(-5.0 * time);
        // exp(-60t) halves roughly every 11.6 ms, so the noise is only a short click at the start
        // of each note.
        const auto attack = (random.nextDouble() * 2.0 - 1.0) * std::exp(-60.0 * time);
        // The sample stays within 0.15 · (1.75 + 1) ≈ 0.41.
        signal.setSample(0, index, static_cast<float>(0.15 * tone + 0.15 * attack));
    }
    return signal;
}

class DemoSignalReader final : public juce::AudioFormatReader
{
public:
    explicit DemoSignalReader(double rate)
        : juce::AudioFormatReader(nullptr, "demo signal"), signal(makeDemoSignal(rate))
    {
        sampleRate = rate;
        bitsPerSample = 32;
        usesFloatingPointData = true;
        numChannels = 1;
        lengthInSamples = signal.getNumSamples();
    }

    bool readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                     juce::int64 startSampleInFile, int numSamples) override
    {
        // This JUCE helper zeroes output past the signal's end and shortens numSamples to what
        // remains, which can leave nothing to copy.
        clearSamplesBeyondAvailableLength(destChannels, numDestChannels, startOffsetInDestBuffer,
                                          startSampleInFile, numSamples, lengthInSamples);
        if (numSamples <= 0)
            return true;

        // Every requested channel gets the one mono channel. The int pointers are reinterpreted as
        // float because the reader reports floating-point data.
        for (int channel = 0; channel < numDestChannels; ++channel)
            if (destChannels[channel] != nullptr)
                juce::FloatVectorOperations::copy(
                    reinterpret_cast<float*>(destChannels[channel]) + startOffsetInDestBuffer,
                    signal.getReadPointer(0, static_cast<int>(startSampleInFile)), numSamples);
        return true;
    }

private:
    const juce::AudioBuffer<float> signal;
};
} // namespace

std::unique_ptr<juce::AudioFormatReader> createDemoSignalReader(double sampleRate)
{
    return std::make_unique<DemoSignalReader>(sampleRate);
}
} // namespace brisel::render
