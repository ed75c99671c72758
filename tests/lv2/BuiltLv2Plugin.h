#pragma once

// The built Vantor Pocket LV2 bundle as the lilv-based host sees it, and its parameters addressed by
// the plug-in's own identifiers. Message thread.

#include "Lv2Instance.h"
#include "Lv2World.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <string>

namespace vantortest
{

/** The plug-in's LV2 URI. */
inline const std::string builtLv2Uri = VANTOR_LV2_URI;

/** The folder holding the built .lv2 bundle, as a search path for lilv (LV2_PATH). */
std::string getBuiltLv2SearchPath();

/** The LV2 URI of the parameter with this identifier ("Panner3D_X"). */
std::string lv2ParameterUri(const juce::String& id);

/** A lilv world that found the built bundle and nothing else, with the plug-in's description. */
struct BuiltLv2World
{
    brisel::hosting::Lv2World world{getBuiltLv2SearchPath()};
    brisel::hosting::Lv2PluginDescription description = world.describe(builtLv2Uri);

    std::unique_ptr<brisel::hosting::Lv2Instance> instantiate(double sampleRate = 48000.0,
                                                              int blockSize = 512) const;
};

/** Sends a patch:Set from a text (a value in the parameter's own units or a choice label), as a
    host's generic parameter view would; it reaches the plug-in with the next block. */
void setLv2ParameterText(brisel::hosting::Lv2Instance& instance,
                         const brisel::hosting::Lv2PluginDescription& description, const juce::String& id,
                         const juce::String& text);

/** Runs one block through the instance, in place: the buffer's first channels are the inputs going
    in and the outputs coming out. */
void processLv2Block(brisel::hosting::Lv2Instance& instance, juce::AudioBuffer<float>& buffer);

/** Plays until the plug-in's processing is built and steady. The plug-in is not yet safe to destroy
    while it builds its first processing on its own message thread. */
void settleLv2(brisel::hosting::Lv2Instance& instance);

} // namespace vantortest
