// The headphone renderer taking a listener's own set while it plays: the audio thread cross-fades to the
// new responses without using the heap, the fade makes no step larger than the two sets' own, and once
// it is over the output is what a renderer prepared with the new set makes.
#include "dsp/BinauralProcessor.h"
#include "graph/MemoryAllocationDetector.h"
#include "support/SofaTestFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using brisel::BinauralProcessor;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int numBlocks = 120;
constexpr int swapBlock = 40;

std::shared_ptr<const brisel::PersonalResponseSet> testSet()
{
    static const auto set = []
    {
        const auto file = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("vantor-swap.sofa");
        vantortest::SofaTestFile{}.write(file.getFullPathName().toStdString());
        auto loaded = brisel::PersonalResponseSet::load(file);
        file.deleteFile();
        return loaded;
    }();
    return set;
}

std::unique_ptr<BinauralProcessor> makePrepared(std::shared_ptr<const brisel::PersonalResponseSet> set)
{
    auto processor = std::make_unique<BinauralProcessor>();
    processor->usePersonalSet(std::move(set));
    processor->setPlayConfigDetails(BinauralProcessor::numCubeChannels, 2, sampleRate, blockSize);
    processor->prepareToPlay(sampleRate, blockSize);
    return processor;
}

/** A 300 Hz tone on every cube channel, each at its own level, blockwise through the processor;
    beforeBlock(b) runs before block b. Both ears of the whole run. */
template <typename BeforeBlock>
juce::AudioBuffer<float> run(BinauralProcessor& processor, BeforeBlock&& beforeBlock, int* heapUses = nullptr)
{
    juce::AudioBuffer<float> output(2, numBlocks * blockSize), block(BinauralProcessor::numCubeChannels, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < numBlocks; ++b)
    {
        beforeBlock(b);
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int i = 0; i < blockSize; ++i)
                block.setSample(channel, i,
                                float((0.1 + 0.05 * channel) *
                                      std::sin(2.0 * M_PI * 300.0 * (b * blockSize + i) / sampleRate)));
        {
            static thread_local int* counter = nullptr;
            counter = heapUses;
            brisel::ScopedMemoryAllocationDetector detector([] { if (counter != nullptr) ++*counter; });
            processor.processBlock(block, midi);
        }
        for (int ear = 0; ear < 2; ++ear)
            output.copyFrom(ear, b * blockSize, block, ear, 0, blockSize);
    }
    return output;
}

float largestStep(const juce::AudioBuffer<float>& b, int from, int to)
{
    float largest = 0.0f;
    for (int ear = 0; ear < 2; ++ear)
        for (int i = std::max(1, from); i < to; ++i)
            largest = std::max(largest, std::abs(b.getSample(ear, i) - b.getSample(ear, i - 1)));
    return largest;
}

TEST(BinauralSetSwap, CrossFadesToTheNewSetWithoutHeapUseOrClick)
{
    const auto set = testSet();
    auto swapping = makePrepared(nullptr);
    int heapUses = 0;
    const auto swapped = run(*swapping, [&](int b) { if (b == swapBlock) swapping->usePersonalSet(set); }, &heapUses);
    EXPECT_EQ(heapUses, 0);

    auto builtIn = makePrepared(nullptr);
    auto personal = makePrepared(set);
    const auto before = run(*builtIn, [](int) {});
    const auto after = run(*personal, [](int) {});

    // The fade: no step beyond what either set makes on its own.
    const auto fadeStart = swapBlock * blockSize;
    const auto fadeEnd = fadeStart + int(BinauralProcessor::crossFadeSeconds * sampleRate) + blockSize;
    EXPECT_LE(largestStep(swapped, fadeStart, fadeEnd),
              1.05f * std::max(largestStep(before, fadeStart, fadeEnd), largestStep(after, fadeStart, fadeEnd)));

    // Before the swap, the built-in sound; well after it, the new set's.
    const auto peak = after.getMagnitude(0, fadeStart);
    for (int ear = 0; ear < 2; ++ear)
        for (int i = 0; i < numBlocks * blockSize; ++i)
        {
            if (i < fadeStart)
                ASSERT_EQ(swapped.getSample(ear, i), before.getSample(ear, i)) << i;
            else if (i > fadeEnd + 8192)
                ASSERT_NEAR(swapped.getSample(ear, i), after.getSample(ear, i), 1e-4f * peak) << i;
        }
}

TEST(BinauralSetSwap, PreparingWithASetUsesItFromTheFirstBlock)
{
    auto personal = makePrepared(testSet());
    auto builtIn = makePrepared(nullptr);
    const auto a = run(*personal, [](int) {});
    const auto b = run(*builtIn, [](int) {});
    EXPECT_GT(std::abs(a.getSample(0, 100) - b.getSample(0, 100)), 1e-4f);
    EXPECT_EQ(personal->getPersonalSet(), testSet());
}

} // namespace
