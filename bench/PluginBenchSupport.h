#pragma once
// What the plug-in benchmarks do to an instance: set a parameter by its text, feed a block of noise.

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantorbench
{

inline void setParameterText(juce::AudioProcessor& processor, const juce::String& id,
                             const juce::String& text)
{
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter);
            withId && withId->paramID == id)
            parameter->setValueNotifyingHost(parameter->getValueForText(text));
}

/** Uniform noise at -12 dBFS peak in every channel. */
inline void fillNoise(juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample(channel, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));
}

} // namespace vantorbench
