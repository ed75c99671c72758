/*
 * Lets callers reach parameters of the value tree state by identifier. Each method looks the
 * parameter up and then reads or writes it. When the lookup fails, reads give 0 or an empty value
 * and writes do nothing. Ranged values pass through the parameter's normalisable range, and every
 * float write funnels into setNormalisedValue, which notifies the host.
 */
#include "state/ParameterAccess.h"

#include <cmath>

namespace brisel
{

float ParameterAccess::getRangedValue(juce::StringRef id) const
{
    if (auto* parameter = getParameter(id))
        return parameter->getNormalisableRange().convertFrom0to1(parameter->getValue());
    return 0.0f;
}

float ParameterAccess::getNormalisedValue(juce::StringRef id) const
{
    if (auto* parameter = getParameter(id))
        return parameter->getValue();
    return 0.0f;
}

juce::String ParameterAccess::getText(juce::StringRef id) const
{
    if (auto* parameter = getParameter(id))
        return parameter->getCurrentValueAsText();
    return {};
}

float ParameterAccess::getDefault(juce::StringRef id) const
{
    if (auto* parameter = getParameter(id))
        return parameter->getDefaultValue();
    return 0.0f;
}

juce::String ParameterAccess::getName(juce::StringRef id) const
{
    if (auto* parameter = getParameter(id))
        return parameter->getName(100);
    return {};
}

juce::Range<float> ParameterAccess::getRange(juce::StringRef id) const
{
    if (auto* parameter = getParameter(id))
        return parameter->getNormalisableRange().getRange();
    return {};
}

void ParameterAccess::addListener(juce::StringRef id, juce::AudioProcessorValueTreeState::Listener* listener)
{
    apvts.addParameterListener(id, listener);
}

void ParameterAccess::removeListener(juce::StringRef id,
                                     juce::AudioProcessorValueTreeState::Listener* listener)
{
    apvts.removeParameterListener(id, listener);
}

void ParameterAccess::beginGesture(juce::StringRef id)
{
    if (auto* parameter = getParameter(id))
        parameter->beginChangeGesture();
}

void ParameterAccess::endGesture(juce::StringRef id)
{
    if (auto* parameter = getParameter(id))
        parameter->endChangeGesture();
}

void ParameterAccess::setNormalisedValue(juce::StringRef id, float normalisedValue)
{
    // A NaN or an infinity is dropped before it reaches the host.
    if (!std::isfinite(normalisedValue))
        return;

    if (auto* parameter = getParameter(id))
        parameter->setValueNotifyingHost(juce::jlimit(0.0f, 1.0f, normalisedValue));
}

void ParameterAccess::setRangedValue(juce::StringRef id, float value)
{
    // The value is converted to normalised form first, so ranged writes get the same finiteness
    // check and the same limit to 0...1.
    if (auto* parameter = getParameter(id))
        setNormalisedValue(id, parameter->convertTo0to1(value));
}

void ParameterAccess::setIntValue(juce::StringRef id, int value)
{
    // Assigning to the typed parameter sets its value and notifies the host. A parameter of any
    // other kind fails the cast and is left alone.
    if (auto* parameter = dynamic_cast<juce::AudioParameterInt*>(getParameter(id)))
        *parameter = value;
}

void ParameterAccess::setChoiceIndex(juce::StringRef id, int index)
{
    // The typed assignment converts the index to a normalised value and notifies the host.
    if (auto* parameter = dynamic_cast<juce::AudioParameterChoice*>(getParameter(id)))
        *parameter = index;
}

} // namespace brisel
