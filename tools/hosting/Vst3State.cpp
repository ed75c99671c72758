/*
 * Converts between the blob a hosted VST3 plug-in's getStateInformation produces and the plug-in's
 * own XML envelope inside it. The outer blob is JUCE binary XML whose IComponent child holds the
 * plug-in's bytes as base64. readPluginEnvelope unwraps both layers and wrapForHost builds them
 * again. withEditedConfigState chains the two around a caller's edit of the configuration tree,
 * which the envelope stores as an XML string attribute. withPersonalResponses is one such edit.
 */
#include "Vst3State.h"

#include <plugin/PluginStateEnvelope.h>
#include <shared/ConfigStateProperties.h>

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
    // A blob that is not binary XML, or that has no component child, yields null rather than
    // throwing.
    const auto* component = host != nullptr ? host->getChildByName(componentTag) : nullptr;
    if (component == nullptr)
        return nullptr;

    juce::MemoryBlock pluginState;
    // Text that is not valid base64 yields null.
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

juce::MemoryBlock withEditedConfigState(const juce::MemoryBlock& hostState,
                                        const std::function<void(juce::ValueTree&)>& edit)
{
    const auto envelope = readPluginEnvelope(hostState);
    // A missing envelope, or a config attribute that does not parse as XML, both end in the empty
    // block.
    const auto config =
        envelope != nullptr ? juce::parseXML(envelope->getStringAttribute(PluginStateEnvelope::configStateAttribute))
                            : nullptr;
    if (config == nullptr)
        return {};

    auto tree = juce::ValueTree::fromXml(*config);
    edit(tree);
    // The edited tree goes back as a string into the same attribute, so the envelope's other
    // attributes keep their values.
    envelope->setAttribute(PluginStateEnvelope::configStateAttribute, tree.createXml()->toString());

    juce::MemoryBlock pluginState;
    juce::AudioProcessor::copyXmlToBinary(*envelope, pluginState);
    // Both layers are rebuilt: the envelope as binary XML, then that as base64 inside a new outer
    // element.
    return wrapForHost(pluginState);
}

juce::MemoryBlock withEditedConfigState(juce::AudioPluginInstance& plugin,
                                        const std::function<void(juce::ValueTree&)>& edit)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation(hostState);
    return withEditedConfigState(hostState, edit);
}

juce::MemoryBlock withPersonalResponses(const juce::MemoryBlock& hostState, const juce::String& path,
                                        const juce::String& sha256)
{
    // The lambda captures path and sha256 by reference, which holds because withEditedConfigState
    // calls it before returning.
    return withEditedConfigState(hostState,
                                 [&](juce::ValueTree& configState)
                                 {
                                     // The earlier choice is removed first, so the appended child
                                     // replaces it instead of sitting beside it.
                                     configState.removeChild(
                                         configState.getChildWithName(ConfigStateProperties::personalResponses),
                                         nullptr);
                                     juce::ValueTree chosen(ConfigStateProperties::personalResponses);
                                     chosen.setProperty(ConfigStateProperties::path, path, nullptr);
                                     chosen.setProperty(ConfigStateProperties::sha256, sha256, nullptr);
                                     configState.appendChild(chosen, nullptr);
                                 });
}

} // namespace brisel::hosting
