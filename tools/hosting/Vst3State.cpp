#include "Vst3State.h"

#include <plugin/ConfigStateProperties.h>
#include <plugin/PluginStateEnvelope.h>

namespace brisel::hosting
{
namespace
{
// JUCE's VST3 host keeps the component state base64-encoded under this element.
constexpr auto componentTag = "IComponent";
} // namespace

std::unique_ptr<juce::XmlElement> readPluginEnvelope(const juce::MemoryBlock& hostState)
{
    const auto host =
        juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    const auto* component = host != nullptr ? host->getChildByName(componentTag) : nullptr;
    if (component == nullptr)
        return nullptr;

    juce::MemoryBlock pluginState;
    if (!pluginState.fromBase64Encoding(component->getAllSubText()))
        return nullptr;
    // The wrapper's private trailer follows the envelope; the binary XML header gives the length.
    return juce::AudioProcessor::getXmlFromBinary(pluginState.getData(),
                                                  static_cast<int>(pluginState.getSize()));
}

juce::MemoryBlock wrapForHost(const juce::MemoryBlock& pluginState)
{
    juce::XmlElement host("VST3PluginState");
    host.createNewChildElement(componentTag)->addTextElement(pluginState.toBase64Encoding());
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(host, blob);
    return blob;
}

juce::MemoryBlock withPersonalResponses(const juce::MemoryBlock& hostState, const juce::String& path,
                                        const juce::String& sha256)
{
    const auto envelope = readPluginEnvelope(hostState);
    const auto config =
        envelope != nullptr ? juce::parseXML(envelope->getStringAttribute(PluginStateEnvelope::configStateAttribute))
                            : nullptr;
    if (config == nullptr)
        return {};

    config->deleteAllChildElementsWithTagName(ConfigStateProperties::personalResponses.toString());
    auto* chosen = config->createNewChildElement(ConfigStateProperties::personalResponses.toString());
    chosen->setAttribute(ConfigStateProperties::path, path);
    chosen->setAttribute(ConfigStateProperties::sha256, sha256);
    envelope->setAttribute(PluginStateEnvelope::configStateAttribute, config->toString());

    juce::MemoryBlock pluginState;
    juce::AudioProcessor::copyXmlToBinary(*envelope, pluginState);
    return wrapForHost(pluginState);
}

} // namespace brisel::hosting
