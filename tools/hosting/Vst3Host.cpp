// Loads a VST3 bundle in-process, the way a host does.
#include "Vst3Host.h"

#include "Lv2PluginInstance.h"

#include <stdexcept>

namespace brisel::hosting
{
namespace
{
// A VST3 host sees numeric parameter ids: JUCE's wrapper publishes the hash of the plug-in's
// identifier with the top bit cleared.
juce::String vst3ParameterIdOf(const juce::String& id)
{
    return juce::String(static_cast<juce::uint32>(id.hashCode()) & 0x7fffffffu);
}
} // namespace

HostedPlugin loadPlugin(const juce::File& bundle, double sampleRate, int blockSize)
{
    if (bundle.hasFileExtension("lv2"))
    {
        HostedPlugin plugin{{}, loadLv2Plugin(bundle, sampleRate, blockSize)};
        plugin.instance->fillInPluginDescription(plugin.description);
        return plugin;
    }

    const auto path = bundle.getFullPathName();
    if (!bundle.exists())
        throw std::runtime_error("plug-in " + path.toStdString() + " does not exist");

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, path);
    if (found.isEmpty())
        throw std::runtime_error("no VST3 plug-in in " + path.toStdString());

    HostedPlugin plugin{*found.getFirst(), nullptr};
    juce::String error;
    plugin.instance = format.createInstanceFromDescription(plugin.description, sampleRate, blockSize, error);
    if (plugin.instance == nullptr)
        throw std::runtime_error("cannot load the plug-in " + path.toStdString() + ": " +
                                 error.toStdString());
    return plugin;
}

juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin, const juce::String& id)
{
    // LV2 names parameters by the plug-in's own identifiers.
    const auto hostedId = dynamic_cast<Lv2PluginInstance*>(&plugin) != nullptr ? id : vst3ParameterIdOf(id);
    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter);
            hosted != nullptr && hosted->getParameterID() == hostedId)
            return parameter;
    return nullptr;
}
} // namespace brisel::hosting
