#pragma once

// The plug-in's own state envelope inside the blob JUCE's VST3 host saves and restores: read it out, and
// wrap an envelope so that the hosted plug-in's setStateInformation receives it. Used by the renderer and
// the tests; any thread.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace brisel::hosting
{

/** The plug-in's "PluginState" envelope inside a blob saved by the hosted plug-in; null if absent. */
std::unique_ptr<juce::XmlElement> readPluginEnvelope(const juce::MemoryBlock& hostState);

/** A host blob that hands these plug-in state bytes (as getStateInformation writes them) to the
    hosted plug-in's setStateInformation. */
juce::MemoryBlock wrapForHost(const juce::MemoryBlock& pluginState);

/** The host blob with the plug-in's configuration tree ("ConfigState") changed by `edit`, as a project
    saved with that configuration would hold it; the rest unchanged. Empty when the blob holds no state
    of this plug-in. */
juce::MemoryBlock withEditedConfigState(const juce::MemoryBlock& hostState,
                                        const std::function<void(juce::ValueTree&)>& edit);

/** The same for what the hosted plug-in saves now. Message thread. */
juce::MemoryBlock withEditedConfigState(juce::AudioPluginInstance& plugin,
                                        const std::function<void(juce::ValueTree&)>& edit);

/** The host blob with the plug-in's configuration naming a listener's own SOFA set (its full path and
    the SHA-256 of its bytes), as a project saved with that set would hold it; the rest unchanged.
    Empty when the blob holds no state of this plug-in. */
juce::MemoryBlock withPersonalResponses(const juce::MemoryBlock& hostState, const juce::String& path,
                                        const juce::String& sha256);

} // namespace brisel::hosting
