#include "support/HostedState.h"

#include "PluginStateBlob.h"

namespace vantortest
{

std::unique_ptr<juce::XmlElement> readPluginEnvelope(const juce::MemoryBlock& hostState)
{
    try
    {
        const auto pluginState = brisel::hosting::readPluginState(hostState);
        return juce::AudioProcessor::getXmlFromBinary(pluginState.getData(),
                                                      static_cast<int>(pluginState.getSize()));
    }
    catch (const std::runtime_error&)
    {
        return nullptr;
    }
}

juce::NamedValueSet readParameterValues(const juce::XmlElement& envelope)
{
    juce::NamedValueSet values;
    if (const auto parameters = juce::parseXML(envelope.getStringAttribute("ProcessorState")))
        for (const auto* parameter : parameters->getChildWithTagNameIterator("PARAM"))
            values.set(parameter->getStringAttribute("id"), parameter->getDoubleAttribute("value"));
    return values;
}

juce::MemoryBlock wrapForHost(const juce::MemoryBlock& pluginState)
{
    juce::XmlElement host("VST3PluginState");
    host.createNewChildElement(brisel::hosting::vst3ComponentTag)->addTextElement(pluginState.toBase64Encoding());
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(host, blob);
    return blob;
}

} // namespace vantortest
