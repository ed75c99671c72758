#pragma once

// The built VST3 hosted in-process with head tracking set through its saved state, and noise that every
// instance of a test processes alike, block by block: what the head-tracking tests compare.

#include "tracking/HeadTrackingSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace vantortest
{

inline constexpr double trackingSampleRate = 48000.0;
inline constexpr int trackingBlockSize = 512;

class HeadTrackedInstance
{
public:
    /** Layout labels as the parameters take them ("Mono", "Binaural(HPL)"); the buses follow. */
    HeadTrackedInstance(const juce::String& input, const juce::String& output);
    ~HeadTrackedInstance();

    /** A parameter set to a value in its own unit (radians for the rotation), as a host sets it. */
    void set(const juce::String& id, float value);
    /** Head tracking as the editor would set it, through a restored state. */
    void setTracking(const brisel::HeadTrackingSettings& settings);
    /** Head tracking on, listening on the port. */
    void trackOn(int port, brisel::tracker::Inversions inversions = {});

    /** Processes one block of input in place; returns the output channels. */
    const juce::AudioBuffer<float>& process(const juce::AudioBuffer<float>& input);
    const juce::AudioBuffer<float>& lastOutput() const { return buffer; }

    juce::AudioPluginInstance& plugin() { return *instance; }

private:
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

/** Blocks of input, each given to every instance of a test alike. */
class InputBlocks
{
public:
    virtual ~InputBlocks() = default;
    virtual const juce::AudioBuffer<float>& next() = 0;
};

/** Noise on every channel, the same sequence for every source made with the same seed. */
class NoiseBlocks : public InputBlocks
{
public:
    explicit NoiseBlocks(int numChannels, int seed = 29);
    const juce::AudioBuffer<float>& next() override;

private:
    juce::Random random;
    juce::AudioBuffer<float> block;
};

/** A sine on both channels, continuous from block to block. */
class ToneBlocks : public InputBlocks
{
public:
    ToneBlocks(double frequencyHz, float amplitude);
    const juce::AudioBuffer<float>& next() override;

private:
    double frequency;
    float amplitude;
    long long sample = 0;
    juce::AudioBuffer<float> block;
};

/** The largest sample difference between two outputs' first channels, relative to the second's peak. */
float relativeDifference(const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected,
                         int numChannels = 2);

/** Processes the same input through every instance until `settled` holds after each of 12 blocks in a
    row, or the time is up; `betweenBlocks` runs before each block. Returns whether it settled. */
bool processUntilSettled(const std::vector<HeadTrackedInstance*>& instances, InputBlocks& input,
                         const std::function<bool()>& settled, const std::function<void()>& betweenBlocks = {});

} // namespace vantortest
