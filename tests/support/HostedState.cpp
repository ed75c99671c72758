/*
 * Parses the XML held in the envelope's ProcessorState attribute and maps each PARAM child's id to
 * its numeric value. If the attribute does not parse, the set stays empty.
 */
#include "support/HostedState.h"

namespace vantortest
{

juce::NamedValueSet readParameterValues(const juce::XmlElement& envelope)
{
    juce::NamedValueSet values;
    if (const auto parameters = juce::parseXML(envelope.getStringAttribute("ProcessorState")))
        for (const auto* parameter : parameters->getChildWithTagNameIterator("PARAM"))
            values.set(parameter->getStringAttribute("id"), parameter->getDoubleAttribute("value"));
    return values;
}

} // namespace vantortest
