#include "PluginStateEnvelope.h"

namespace brisel::PluginStateEnvelope
{
namespace
{
constexpr const char* envelopeTag = "PluginState";

juce::String toXmlDocument(const juce::ValueTree& tree)
{
    if (auto xml = tree.createXml())
        return xml->toString();
    return {};
}

// JUCE's blob header is a magic number and the length of the XML text that follows. JUCE's reader
// parses whatever part of a cut blob is left, which can turn a cut attribute into a wrong value; a
// cut blob is corrupt and ignored as a whole.
bool isTruncated(const void* data, int sizeInBytes)
{
    constexpr int headerSize = 8;
    if (sizeInBytes < headerSize)
        return false;

    const auto declaredLength = juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4));
    return declaredLength > static_cast<juce::uint32>(sizeInBytes - headerSize);
}

std::optional<juce::ValueTree> parseTree(const juce::String& text)
{
    if (text.isEmpty())
        return std::nullopt;

    if (auto xml = juce::parseXML(text))
        return juce::ValueTree::fromXml(*xml);

    return std::nullopt;
}
} // namespace

void write(const juce::ValueTree& configState, const juce::ValueTree& processorState,
           juce::MemoryBlock& destination)
{
    juce::XmlElement envelope(envelopeTag);
    envelope.setAttribute(versionAttribute, VANTOR_VERSION_STRING);
    envelope.setAttribute(configStateAttribute, toXmlDocument(configState));
    if (processorState.isValid())
        envelope.setAttribute(processorStateAttribute, toXmlDocument(processorState));

    juce::AudioProcessor::copyXmlToBinary(envelope, destination);
}

std::optional<Contents> read(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0 || isTruncated(data, sizeInBytes))
        return std::nullopt;

    auto envelope = juce::AudioProcessor::getXmlFromBinary(data, sizeInBytes);
    if (envelope == nullptr)
        return std::nullopt;

    Contents contents;
    contents.version = envelope->getStringAttribute(versionAttribute);
    contents.configState = parseTree(envelope->getStringAttribute(configStateAttribute));
    contents.processorState = parseTree(envelope->getStringAttribute(processorStateAttribute));
    return contents;
}

} // namespace brisel::PluginStateEnvelope
