#include "graph/GainProcessor.h"

namespace brisel
{

void GainProcessor::prepareToPlay(double, int)
{
    previousGain = gain;
}

void GainProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    if (gain == previousGain)
    {
        buffer.applyGain(gain);
        return;
    }

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.applyGainRamp(channel, 0, buffer.getNumSamples(), previousGain, gain);
    previousGain = gain;
}

} // namespace brisel
