#pragma once

// What a listener hears of one source through the direct headphone renderer: both ears' response to an
// impulse from a place, from a reset. Test thread (driving the audio thread's calls) only.

#include "dsp/SourcePositionState.h"
#include "dsp/binaural/DirectBinauralProcessor.h"
#include "support/MeasuredHead.h"

namespace brisel::test
{

/** The source of a prepared one-source renderer moved to `position` (scene units), the renderer reset
    and fed an impulse; both ears, in blocks of the prepared size, at least `numSamples` long. */
inline vantortest::EarPair directImpulseResponse(DirectBinauralProcessor& processor,
                                                 SourcePositionState& state,
                                                 const juce::Vector3D<double>& position, int numSamples)
{
    state.setPositions({position});
    processor.reset();
    const auto blockSize = processor.getBlockSize();
    vantortest::EarPair pair;
    pair.sampleRate = processor.getSampleRate();
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block(2, blockSize);
    for (int start = 0; start < numSamples; start += blockSize)
    {
        block.clear();
        if (start == 0)
            block.setSample(0, 0, 1.0f);
        processor.processBlock(block, midi);
        for (int ear = 0; ear < 2; ++ear)
            pair.ears[std::size_t(ear)].insert(pair.ears[std::size_t(ear)].end(), block.getReadPointer(ear),
                                               block.getReadPointer(ear) + blockSize);
    }
    return pair;
}

} // namespace brisel::test
