/*
 * Applies the master gain. A steady gain scales the whole block at once, while a changed gain
 * ramps linearly from the last block's gain to the new one across this block.
 */
#include "graph/GainProcessor.h"

namespace brisel
{

void GainProcessor::prepareToPlay(double, int)
{
    reset();
}

void GainProcessor::reset()
{
    previousGain = gain.load(std::memory_order_relaxed);
}

void GainProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto target = gain.load(std::memory_order_relaxed);
    // The comparison is exact, so any change, however small, takes the ramp path.
    if (target == previousGain)
    {
        buffer.applyGain(target);
        return;
    }

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.applyGainRamp(channel, 0, buffer.getNumSamples(), previousGain, target);
    previousGain = target;
}

} // namespace brisel
