#pragma once

// Moving the plug-in's own state envelope in and out of the blob a JUCE VST3 host saves, so that
// hosted tests can read what the plug-in stored and hand it states a host could not produce.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vantortest
{

/** The plug-in's "PluginState" envelope inside a blob saved by the hosted plug-in; null if absent. */
std::unique_ptr<juce::XmlElement> readPluginEnvelope(const juce::MemoryBlock& hostState);

/** The value of every parameter in the envelope's "Parameters" tree, by identifier. */
juce::NamedValueSet readParameterValues(const juce::XmlElement& envelope);

/** A host blob that hands these plug-in state bytes (as getStateInformation writes them) to the
    hosted plug-in's setStateInformation. */
juce::MemoryBlock wrapForHost(const juce::MemoryBlock& pluginState);

} // namespace vantortest
