/*
 * Gets a hosted plug-in's own state out of the blob JUCE's VST3 host saves, and puts an edited one
 * back. The blob is parsed as JUCE binary XML, the IComponent element's text is base64-decoded,
 * and the plug-in's part is cut at the length in its binary XML header. Any bytes after that are a
 * trailer, which replacePluginState copies unchanged behind the new state. withEditedConfigState
 * chains these steps: fetch the host blob, read the plug-in state, decode its envelope, edit the
 * configuration tree, re-encode it and splice it back.
 */
#include "PluginStateBlob.h"

#include <plugin/PluginStateEnvelope.h>

#include <stdexcept>

namespace brisel::hosting
{
namespace
{
// JUCE's binary XML: a magic number, the length of what follows it, the text.
constexpr size_t binaryXmlHeaderSize = 8;

// component points into xml, so it is valid only while that XmlElement lives.
struct HostBlob
{
    std::unique_ptr<juce::XmlElement> xml;
    juce::XmlElement* component;
};

HostBlob parseHostBlob(const juce::MemoryBlock& hostState)
{
    HostBlob blob{juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize())),
                  nullptr};
    blob.component = blob.xml != nullptr ? blob.xml->getChildByName(vst3ComponentTag) : nullptr;
    if (blob.component == nullptr)
        throw std::runtime_error("the host's state holds no VST3 component state");
    return blob;
}

juce::MemoryBlock componentBytes(const juce::XmlElement& component)
{
    juce::MemoryBlock bytes;
    if (!bytes.fromBase64Encoding(component.getAllSubText()))
        throw std::runtime_error("the VST3 component state is not base64");
    return bytes;
}

/** Where the plug-in's binary XML ends and the wrapper's trailer begins. */
size_t envelopeSize(const juce::MemoryBlock& bytes)
{
    // The header is a magic number then a length. A length of 100 gives 108. A negative length
    // counts as 0, and a length past the end is capped, leaving an empty trailer.
    if (bytes.getSize() < binaryXmlHeaderSize)
        throw std::runtime_error("the VST3 component state is too short");
    juce::MemoryInputStream in(bytes, false);
    in.readInt(); // magic
    const auto size = binaryXmlHeaderSize + static_cast<size_t>(juce::jmax(0, in.readInt()));
    return juce::jmin(size, bytes.getSize());
}
} // namespace

juce::MemoryBlock readPluginState(const juce::MemoryBlock& hostState)
{
    // The parsed XML is a temporary that lasts until the end of this statement, and componentBytes
    // copies the bytes before then.
    const auto bytes = componentBytes(*parseHostBlob(hostState).component);
    return {bytes.getData(), envelopeSize(bytes)};
}

juce::MemoryBlock replacePluginState(const juce::MemoryBlock& hostState, const juce::MemoryBlock& pluginState)
{
    auto blob = parseHostBlob(hostState);
    const auto old = componentBytes(*blob.component);
    const auto trailerStart = envelopeSize(old);

    // The new state comes first, then the old trailer. The base64 text replaces all of the
    // element's text.
    auto bytes = pluginState;
    bytes.append(static_cast<const char*>(old.getData()) + trailerStart, old.getSize() - trailerStart);
    blob.component->deleteAllTextElements();
    blob.component->addTextElement(bytes.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary(*blob.xml, result);
    return result;
}

juce::MemoryBlock withEditedConfigState(juce::AudioPluginInstance& plugin,
                                        const std::function<void(juce::ValueTree&)>& edit)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation(hostState);
    const auto pluginState = readPluginState(hostState);
    auto contents = PluginStateEnvelope::read(pluginState.getData(), static_cast<int>(pluginState.getSize()));
    if (!contents || !contents->configState)
        throw std::runtime_error("the plug-in's state holds no configuration tree");

    // Only the configuration tree is edited. The processor tree is rewritten as read, or as an
    // empty tree when there was none.
    edit(*contents->configState);
    juce::MemoryBlock edited;
    PluginStateEnvelope::write(*contents->configState, contents->processorState.value_or(juce::ValueTree()),
                               edited);
    return replacePluginState(hostState, edited);
}

} // namespace brisel::hosting
