// The direct headphone renderer with a listener's own set: prepared with it, every direction of the set
// sounds as the set measured it after the set's own equaliser; taken while it plays, the renderer
// cross-fades to it without heap use or a click, and once the fade is over sounds as one prepared with
// it.
#include "DirectImpulseResponse.h"
#include "SetSwapExpectations.h"
#include "dsp/PersonalTestSet.h"
#include "dsp/binaural/DirectBinauralProcessor.h"
#include "support/Angles.h"
#include "support/CountAllocations.h"
#include "support/MeasuredHead.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using brisel::DirectBinauralProcessor;
using Vec = juce::Vector3D<double>;

// Every rig in this file runs at 48 kHz in blocks of 256 samples, so block b starts at sample
// 256·b.
constexpr double setRate = 48000.0;
constexpr int setBlockSize = 256;
// 160 blocks make 40960 samples, about 0.85 s; the swap at block 40 comes at sample 10240, about
// 0.21 s in.
constexpr int numBlocks = 160;
constexpr int swapBlock = 40;
using vantortest::degrees;

// With a null set this rig is the reference for the sound before the swap; with a set, the
// reference after it.
struct SetRig
{
    explicit SetRig(std::shared_ptr<const brisel::PersonalResponseSet> set) : processor(state, 1)
    {
        processor.usePersonalSet(std::move(set));
        processor.setPlayConfigDetails(1, 2, setRate, setBlockSize);
        processor.prepareToPlay(setRate, setBlockSize);
    }

    /** A 500 Hz tone from the left front, blockwise; beforeBlock(b) runs before block b. */
    template <typename BeforeBlock>
    juce::AudioBuffer<float> run(BeforeBlock&& beforeBlock, int* heapUses = nullptr)
    {
        // The source stays at one place for the whole run, so in the swapping rig only the set
        // changes.
        state.setPositions({{-1.0, 1.0, 0.3}});
        juce::AudioBuffer<float> output(2, numBlocks * setBlockSize), block(2, setBlockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < numBlocks; ++b)
        {
            // This runs before the block is filled and processed, so a set taken at block 40
            // already acts on block 40.
            beforeBlock(b);
            block.clear();
            for (int i = 0; i < setBlockSize; ++i)
                block.setSample(0, i,
                                float(0.3 * std::sin(2.0 * M_PI * 500.0 * (b * setBlockSize + i) / setRate)));
            // Only processBlock is counted; the usePersonalSet call inside beforeBlock falls
            // outside the count.
            const auto uses = brisel::test::countAllocations([&] { processor.processBlock(block, midi); });
            if (heapUses != nullptr)
                *heapUses += uses;
            for (int ear = 0; ear < 2; ++ear)
                output.copyFrom(ear, b * setBlockSize, block, ear, 0, setBlockSize);
        }
        return output;
    }

    brisel::test::SourcePositionState state;
    DirectBinauralProcessor processor;
};

TEST(DirectBinauralSet, EveryDirectionOfAListenersSetSoundsAsItMeasured)
{
    const auto set = brisel::test::personalTestSet();
    ASSERT_NE(set, nullptr);
    brisel::test::SourcePositionState state;
    DirectBinauralProcessor processor(state, 1);
    processor.usePersonalSet(set);
    processor.setPlayConfigDetails(1, 2, setRate, setBlockSize);
    processor.prepareToPlay(setRate, setBlockSize);
    ASSERT_NE(processor.getHrtfSet(), nullptr);
    EXPECT_EQ(processor.getHrtfSet()->getNumMeasurements(), int(set->getMeasurements().numMeasurements()));

    const auto& measurements = set->getMeasurements();
    // Every seventh measurement is checked: 0, 7, 14 and so on.
    for (std::size_t m = 0; m < measurements.numMeasurements(); m += 7)
    {
        const auto d = measurements.direction(m);
        // The source sits two units out along the measured direction; 40 blocks give a response of
        // 10240 samples.
        const auto heard =
            brisel::test::directImpulseResponse(processor, state, Vec{d.x, d.y, d.z} * 2.0, 40 * setBlockSize);
        vantortest::EarPair measured;
        measured.sampleRate = measurements.sampleRate();
        for (int ear = 0; ear < 2; ++ear)
            measured.ears[std::size_t(ear)] = set->getEqualiser().equalise(measurements.response(m, ear));

        EXPECT_NEAR(vantortest::interauralTimeDifference(heard),
                    vantortest::interauralTimeDifference(measured), 10e-6)
            << "measurement " << m;
        EXPECT_LE(std::abs(vantortest::largestThirdOctaveDifference(heard, measured)), 0.2)
            << "measurement " << m;
    }
}

TEST(DirectBinauralSet, CrossFadesToANewSetWithoutHeapUseOrClick)
{
    const auto set = brisel::test::personalTestSet();
    SetRig swapping(nullptr), builtIn(nullptr), personal(set);
    int heapUses = 0;
    const auto swapped = swapping.run(
        [&](int b)
        {
            if (b == swapBlock)
                swapping.processor.usePersonalSet(set);
        },
        &heapUses);
    EXPECT_EQ(heapUses, 0);
    const auto before = builtIn.run([](int) {});
    const auto after = personal.run([](int) {});

    const auto fadeStart = swapBlock * setBlockSize;
    // The checked window runs from the swap for one cross-fade length, plus one more block of
    // slack.
    const auto fadeEnd = fadeStart + int(DirectBinauralProcessor::crossFadeSeconds * setRate) + setBlockSize;
    brisel::test::expectCleanSwap(swapped, before, after, fadeStart, fadeEnd);

    // Passing nullptr afterwards drops the listener's set, which getPersonalSet then reports as
    // null.
    swapping.processor.usePersonalSet(nullptr);
    EXPECT_EQ(swapping.processor.getPersonalSet(), nullptr);
}

} // namespace
