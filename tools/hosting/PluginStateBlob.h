#pragma once

// The plug-in's own saved state inside what its host saves, read out and put back: JUCE's VST3 host keeps
// it base64-encoded in the "IComponent" element of its XML blob, followed by the VST3 wrapper's private
// trailer, which is kept. Used by the renderer and the tests to hand the plug-in an edited project.
// Message thread.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace brisel::hosting
{

/** The element of JUCE's VST3 host blob that holds the plug-in's state. */
inline constexpr auto vst3ComponentTag = "IComponent";

/** The plug-in's state bytes, as its getStateInformation wrote them. Throws std::runtime_error when
    the blob is not a VST3 host's. */
juce::MemoryBlock readPluginState(const juce::MemoryBlock& hostState);

/** The host blob with the plug-in's state bytes replaced. Throws std::runtime_error as above. */
juce::MemoryBlock replacePluginState(const juce::MemoryBlock& hostState, const juce::MemoryBlock& pluginState);

/** The hosted plug-in's saved state with its configuration tree ("ConfigState") edited, as a host blob
    to restore. Throws std::runtime_error when the plug-in's state holds no configuration tree. */
juce::MemoryBlock withEditedConfigState(juce::AudioPluginInstance& plugin,
                                        const std::function<void(juce::ValueTree&)>& edit);

} // namespace brisel::hosting
