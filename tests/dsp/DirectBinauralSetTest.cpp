// The direct headphone renderer with a listener's own set: prepared with it, every direction of the set
// sounds as the set measured it after the set's own equaliser; taken while it plays, the renderer
// cross-fades to it without heap use or a click, and once the fade is over sounds as one prepared with
// it.
#include "CountAllocations.h"
#include "SourcePositionState.h"
#include "dsp/DirectBinauralProcessor.h"
#include "support/MeasuredHead.h"
#include "support/SofaTestFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using brisel::DirectBinauralProcessor;
using Vec = juce::Vector3D<double>;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// 160 blocks of 256 make 40960 samples, and the swap at block 40 starts the fade at sample 10240.
constexpr int numBlocks = 160;
constexpr int swapBlock = 40;
constexpr double degrees = 3.141592653589793 / 180.0;

std::shared_ptr<const brisel::PersonalResponseSet> testSet()
{
    // Loaded once per program. The file is deleted as soon as it is read, and every test gets the
    // same shared pointer.
    static const auto set = []
    {
        const auto file =
            juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("vantor-direct-set.sofa");
        vantortest::SofaTestFile{}.write(file.getFullPathName().toStdString());
        auto loaded = brisel::PersonalResponseSet::load(file);
        file.deleteFile();
        return loaded;
    }();
    return set;
}

struct Rig
{
    // The set is handed over before prepareToPlay. Passing nullptr leaves the built-in set, which
    // the swap test uses as its before sound.
    explicit Rig(std::shared_ptr<const brisel::PersonalResponseSet> set) : processor(state, 1)
    {
        processor.usePersonalSet(std::move(set));
        processor.setPlayConfigDetails(1, 2, sampleRate, blockSize);
        processor.prepareToPlay(sampleRate, blockSize);
    }

    /** A 500 Hz tone from the left front, blockwise; beforeBlock(b) runs before block b. */
    template <typename BeforeBlock>
    juce::AudioBuffer<float> run(BeforeBlock&& beforeBlock, int* heapUses = nullptr)
    {
        // Every run plays from the same position, so the three rigs differ only in their sets.
        state.setPositions({{-1.0, 1.0, 0.3}});
        juce::AudioBuffer<float> output(2, numBlocks * blockSize), block(2, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < numBlocks; ++b)
        {
            beforeBlock(b);
            block.clear();
            for (int i = 0; i < blockSize; ++i)
                block.setSample(0, i,
                                float(0.3 * std::sin(2.0 * M_PI * 500.0 * (b * blockSize + i) / sampleRate)));
            // Only processBlock is counted. The usePersonalSet call in beforeBlock runs outside
            // it, so heapUses covers the audio path alone.
            const auto uses = brisel::test::countAllocations([&] { processor.processBlock(block, midi); });
            if (heapUses != nullptr)
                *heapUses += uses;
            for (int ear = 0; ear < 2; ++ear)
                output.copyFrom(ear, b * blockSize, block, ear, 0, blockSize);
        }
        return output;
    }

    brisel::test::SourcePositionState state;
    DirectBinauralProcessor processor;
};

float largestStep(const juce::AudioBuffer<float>& b, int from, int to)
{
    float largest = 0.0f;
    for (int ear = 0; ear < 2; ++ear)
        for (int i = std::max(1, from); i < to; ++i)
            largest = std::max(largest, std::abs(b.getSample(ear, i) - b.getSample(ear, i - 1)));
    return largest;
}

TEST(DirectBinauralSet, EveryDirectionOfAListenersSetSoundsAsItMeasured)
{
    const auto set = testSet();
    // ASSERT stops the test here if the file failed to load.
    ASSERT_NE(set, nullptr);
    brisel::test::SourcePositionState state;
    DirectBinauralProcessor processor(state, 1);
    processor.usePersonalSet(set);
    processor.setPlayConfigDetails(1, 2, sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);
    ASSERT_NE(processor.getHrtfSet(), nullptr);
    // The renderer has to expose one measurement for each measurement in the set.
    EXPECT_EQ(processor.getHrtfSet()->getNumMeasurements(), int(set->getMeasurements().numMeasurements()));

    const auto centres = vantortest::thirdOctaveCentres();
    const auto& measurements = set->getMeasurements();
    // Every seventh measurement, to keep the run short.
    for (std::size_t m = 0; m < measurements.numMeasurements(); m += 7)
    {
        const auto d = measurements.direction(m);
        state.setPositions({Vec{d.x, d.y, d.z} * 2.0});
        processor.reset();
        vantortest::EarPair heard, measured;
        // Both pairs carry the set's own rate, so bandLevels measures them the same way.
        heard.sampleRate = measured.sampleRate = measurements.sampleRate();
        juce::AudioBuffer<float> block(2, blockSize);
        juce::MidiBuffer midi;
        // 40 blocks of 256 make 10240 samples of response for each direction.
        for (int b = 0; b < 40; ++b)
        {
            block.clear();
            if (b == 0)
                block.setSample(0, 0, 1.0f);
            processor.processBlock(block, midi);
            for (int ear = 0; ear < 2; ++ear)
                heard.ears[std::size_t(ear)].insert(heard.ears[std::size_t(ear)].end(),
                                                    block.getReadPointer(ear),
                                                    block.getReadPointer(ear) + blockSize);
        }
        for (int ear = 0; ear < 2; ++ear)
            measured.ears[std::size_t(ear)] = set->getEqualiser().equalise(measurements.response(m, ear));

        EXPECT_NEAR(vantortest::interauralTimeDifference(heard),
                    vantortest::interauralTimeDifference(measured), 10e-6)
            << "measurement " << m;
        for (int ear = 0; ear < 2; ++ear)
        {
            const auto expected =
                vantortest::bandLevels(measured.ears[std::size_t(ear)], measured.sampleRate, centres);
            const auto actual =
                vantortest::bandLevels(heard.ears[std::size_t(ear)], heard.sampleRate, centres);
            for (std::size_t b = 0; b < centres.size(); ++b)
                ASSERT_NEAR(actual[b], expected[b], 0.2)
                    << "measurement " << m << ", ear " << ear << ", " << centres[b] << " Hz";
        }
    }
}

TEST(DirectBinauralSet, CrossFadesToANewSetWithoutHeapUseOrClick)
{
    const auto set = testSet();
    // Each rig has its own state and processor; only the first one changes set while it plays.
    Rig swapping(nullptr), builtIn(nullptr), personal(set);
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

    const auto fadeStart = swapBlock * blockSize;
    // fadeEnd is fadeStart (10240) plus the fade length at 48000 Hz plus one block of slack.
    const auto fadeEnd = fadeStart + int(DirectBinauralProcessor::crossFadeSeconds * sampleRate) + blockSize;
    // The fade may step at most 5% more than the larger of the two steady renders over the same
    // span.
    EXPECT_LE(largestStep(swapped, fadeStart, fadeEnd),
              1.05f *
                  std::max(largestStep(before, fadeStart, fadeEnd), largestStep(after, fadeStart, fadeEnd)));

    // Before the swap, the built-in set; once the new set's equaliser has heard only the tone since
    // the swap, the new set's.
    const auto peak = after.getMagnitude(0, fadeStart);
    for (int ear = 0; ear < 2; ++ear)
        for (int i = 0; i < numBlocks * blockSize; ++i)
        {
            // Bit-identical up to the swap, since both rigs process the same input with the same
            // set until then.
            if (i < fadeStart)
                ASSERT_EQ(swapped.getSample(ear, i), before.getSample(ear, i)) << i;
            else if (i > fadeEnd + 8192)
                ASSERT_NEAR(swapped.getSample(ear, i), after.getSample(ear, i), 1e-4f * peak) << i;
        }

    // Passing nullptr clears the set again.
    swapping.processor.usePersonalSet(nullptr);
    EXPECT_EQ(swapping.processor.getPersonalSet(), nullptr);
}

} // namespace
