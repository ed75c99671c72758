#pragma once

// The renderer's command line: what to load, what to render, which parameters to set and how the
// source group moves. Parsing only; nothing is opened here.

#include "CirclePath.h"
#include "DemoSignal.h"

#include <tracking/TrackerAngles.h>

#include <juce_core/juce_core.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace brisel::render
{
constexpr int defaultRenderBlockSize = 512;

/** A command line that cannot be understood; the message says what is wrong. */
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct ParameterSetting
{
    juce::String id;
    juce::String value;
};

struct RenderOptions
{
    juce::File plugin;
    /** The empty file stands for the built-in demo signal. */
    juce::File input;
    juce::File output;
    std::vector<ParameterSetting> settings;
    std::optional<CirclePath> circle;
    /** A listener's own SOFA set for the headphone outputs; the empty file for the built-in one. */
    juce::File hrtf;
    /** A fixed head orientation for the headphone outputs, as a head tracker would send it. */
    std::optional<tracker::YawPitchRoll> headAngles;
    /** The host's block size: every block but the last has this many samples. */
    int blockSize = defaultRenderBlockSize;
    /** The rate the demo signal is generated at; an input file keeps its own. */
    double demoSampleRate = brisel::render::demoSampleRate;
    bool listParameters = false;
    bool showHelp = false;

    bool rendersDemo() const { return input == juce::File(); }
};

/** Relative paths are taken from the working directory. Throws UsageError. */
RenderOptions parseRenderOptions(const juce::StringArray& arguments, const juce::File& defaultPlugin,
                                 const juce::File& workingDirectory);

juce::String getUsageText();
} // namespace brisel::render
