// The headphone renderer taking a listener's own set while it plays: the audio thread cross-fades to the
// new responses without using the heap, the fade makes no step larger than the two sets' own, and once
// it is over the output is what a renderer prepared with the new set makes.
#include "SetSwapExpectations.h"
#include "dsp/PersonalTestSet.h"
#include "dsp/binaural/BinauralProcessor.h"
#include "shared/threading/MemoryAllocationDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using brisel::BinauralProcessor;

constexpr double swapRate = 48000.0;
constexpr int totalSamples = 30720;
constexpr int swapSample = 10240;

/** The host's calls, repeated in turn: steady large and small blocks, and uneven ones below the
    prepared largest. */
struct CallPattern
{
    const char* name;
    std::vector<int> sizes;
    int largest() const { return *std::max_element(sizes.begin(), sizes.end()); }
};

const CallPattern patterns[] = {
    {"Steady256", {256}},
    {"Steady32", {32}},
    {"Uneven", {1, 17, 31, 64, 64, 2}},
};

std::unique_ptr<BinauralProcessor> makePrepared(std::shared_ptr<const brisel::PersonalResponseSet> set,
                                                int largestBlock = 256)
{
    auto processor = std::make_unique<BinauralProcessor>();
    processor->usePersonalSet(std::move(set));
    processor->setPlayConfigDetails(BinauralProcessor::numCubeChannels, 2, swapRate, largestBlock);
    processor->prepareToPlay(swapRate, largestBlock);
    return processor;
}

/** A 300 Hz tone on every cube channel, each at its own level, call by call through the processor;
    beforeCall(start) runs before the call that begins at sample start. Both ears of the whole run. */
template <typename BeforeCall>
juce::AudioBuffer<float> run(BinauralProcessor& processor, const CallPattern& calls, BeforeCall&& beforeCall,
                             int* heapUses = nullptr)
{
    juce::AudioBuffer<float> output(2, totalSamples), block(BinauralProcessor::numCubeChannels, calls.largest());
    juce::MidiBuffer midi;
    for (int start = 0, call = 0; start < totalSamples; ++call)
    {
        const auto size = std::min(totalSamples - start, calls.sizes[std::size_t(call) % calls.sizes.size()]);
        beforeCall(start);
        block.setSize(block.getNumChannels(), size, false, false, true);
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int i = 0; i < size; ++i)
                block.setSample(channel, i,
                                float((0.1 + 0.05 * channel) * std::sin(2.0 * M_PI * 300.0 * (start + i) / swapRate)));
        {
            static thread_local int* counter = nullptr;
            counter = heapUses;
            brisel::ScopedMemoryAllocationDetector detector([] { if (counter != nullptr) ++*counter; });
            processor.processBlock(block, midi);
        }
        for (int ear = 0; ear < 2; ++ear)
            output.copyFrom(ear, start, block, ear, 0, size);
        start += size;
    }
    return output;
}

class BinauralSetSwapCalls : public ::testing::TestWithParam<CallPattern>
{
};

TEST_P(BinauralSetSwapCalls, CrossFadesToTheNewSetWithoutHeapUseOrClick)
{
    const auto& calls = GetParam();
    const auto set = brisel::test::personalTestSet();
    auto swapping = makePrepared(nullptr, calls.largest());
    int heapUses = 0, fadeStart = -1;
    const auto swapped = run(
        *swapping, calls,
        [&](int start)
        {
            if (fadeStart < 0 && start >= swapSample)
            {
                swapping->usePersonalSet(set);
                fadeStart = start;
            }
        },
        &heapUses);
    EXPECT_EQ(heapUses, 0);

    auto builtIn = makePrepared(nullptr, calls.largest());
    auto personal = makePrepared(set, calls.largest());
    const auto before = run(*builtIn, calls, [](int) {});
    const auto after = run(*personal, calls, [](int) {});

    const auto fadeEnd = fadeStart + int(BinauralProcessor::crossFadeSeconds * swapRate) + calls.largest();
    brisel::test::expectCleanSwap(swapped, before, after, fadeStart, fadeEnd);
}

std::string patternName(const ::testing::TestParamInfo<CallPattern>& call)
{
    return call.param.name;
}

INSTANTIATE_TEST_SUITE_P(HostCalls, BinauralSetSwapCalls, ::testing::ValuesIn(patterns), patternName);

TEST(BinauralSetSwap, PreparingWithASetUsesItFromTheFirstBlock)
{
    auto personal = makePrepared(brisel::test::personalTestSet());
    auto builtIn = makePrepared(nullptr);
    const auto a = run(*personal, patterns[0], [](int) {});
    const auto b = run(*builtIn, patterns[0], [](int) {});
    EXPECT_GT(std::abs(a.getSample(0, 100) - b.getSample(0, 100)), 1e-4f);
    EXPECT_EQ(personal->getPersonalSet(), brisel::test::personalTestSet());
}

} // namespace
