#pragma once

#include "shared/ProcessorBase.h"

#include <atomic>

namespace brisel
{

/** The master gain node at the end of every graph. The graph host writes `gain` on the audio thread
    right before the graph runs, and before it prepares or resets the graph; a changed gain is reached
    by a linear ramp over one block, while prepareToPlay and reset start at `gain` without a ramp.
    `gain` is atomic because a graph may already run while the message thread prepares it. */
class GainProcessor : public ProcessorBase
{
public:
    GainProcessor() = default;

    const juce::String getName() const override { return "Gain"; }

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void reset() override;

    using ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    float previousGain = 0.0f;
    std::atomic<float> gain{0.0f};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GainProcessor)
};

} // namespace brisel
