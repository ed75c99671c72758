#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <optional>

namespace brisel
{

/** The plug-in's saved state: one "PluginState" element carrying the version and the two nested
    trees ("ConfigState" and the parameter tree) as XML documents in attribute text.
    Pure functions; callable from any thread. */
namespace PluginStateEnvelope
{
inline constexpr const char* versionAttribute = "Brisel_Vantor_Version";
inline constexpr const char* configStateAttribute = "ConfigState";
inline constexpr const char* processorStateAttribute = "ProcessorState";

/** Writes the envelope into a JUCE XML blob. An invalid processorState leaves its attribute out. */
void write(const juce::ValueTree& configState, const juce::ValueTree& processorState,
           juce::MemoryBlock& destination);

/** What could be read back from a blob: each part is present only when it parsed. */
struct Contents
{
    juce::String version;
    std::optional<juce::ValueTree> configState;
    std::optional<juce::ValueTree> processorState;
};

/** Parses a blob written by write(); returns nothing when the blob is not a JUCE XML blob. */
std::optional<Contents> read(const void* data, int sizeInBytes);
} // namespace PluginStateEnvelope

} // namespace brisel
