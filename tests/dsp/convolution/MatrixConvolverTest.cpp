// The non-uniformly partitioned convolver: its output against a direct double-precision convolution for
// several shapes of the response matrix, lengths and call patterns, a reset in mid-stream, no heap use
// while processing; and the plans it follows: every response sample covered once, every tail level's
// output due no earlier than its work allows.
#include "dsp/convolution/MatrixConvolver.h"

#include "support/CountAllocations.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using brisel::ConvolutionPlan;
using brisel::MatrixConvolver;
using Signals = std::vector<std::vector<float>>;

/** Decaying noise, as a room or a head gives; one response per (input, output). */
Signals makeResponses(int numInputs, int numOutputs, const std::vector<int>& lengths, juce::Random& random)
{
    Signals responses;
    for (int r = 0; r < numInputs * numOutputs; ++r)
    {
        const auto length = lengths[std::size_t(r) % lengths.size()];
        std::vector<float> response(static_cast<std::size_t>(length));
        for (int t = 0; t < length; ++t)
            response[std::size_t(t)] = (random.nextFloat() - 0.5f) * std::exp(-3.0f * float(t) / float(length));
        responses.push_back(std::move(response));
    }
    return responses;
}

Signals makeNoise(int numChannels, int length, juce::Random& random)
{
    Signals noise(static_cast<std::size_t>(numChannels), std::vector<float>(static_cast<std::size_t>(length)));
    for (auto& channel : noise)
        for (auto& sample : channel)
            sample = random.nextFloat() - 0.5f;
    return noise;
}

/** out(o) = sum over i of h(i, o) * in(i), directly, in double precision. */
Signals directConvolution(const Signals& inputs, const Signals& responses, int numOutputs)
{
    const auto length = inputs.front().size();
    Signals outputs(static_cast<std::size_t>(numOutputs), std::vector<float>(length));
    for (std::size_t o = 0; o < outputs.size(); ++o)
    {
        std::vector<double> sum(length, 0.0);
        for (std::size_t i = 0; i < inputs.size(); ++i)
        {
            const auto& h = responses[i * outputs.size() + o];
            for (std::size_t n = 0; n < length; ++n)
                for (std::size_t t = 0; t < h.size() && t <= n; ++t)
                    sum[n] += double(h[t]) * double(inputs[i][n - t]);
        }
        for (std::size_t n = 0; n < length; ++n)
            outputs[o][n] = float(sum[n]);
    }
    return outputs;
}

/** Runs the inputs through in calls of the given lengths, repeated, in place: outputs overwrite the
    first input channels, as the headphone renderer uses it. */
Signals render(MatrixConvolver& convolver, Signals buffers, const std::vector<int>& callLengths)
{
    buffers.resize(std::max(buffers.size(), std::size_t(convolver.getNumOutputs())),
                   std::vector<float>(buffers.front().size()));
    const auto length = int(buffers.front().size());
    std::size_t next = 0;
    for (int start = 0; start < length;)
    {
        const auto count = std::min(callLengths[next++ % callLengths.size()], length - start);
        std::vector<float*> channels;
        for (auto& buffer : buffers)
            channels.push_back(buffer.data() + start);
        convolver.process(channels.data(), channels.data(), count);
        start += count;
    }
    buffers.resize(std::size_t(convolver.getNumOutputs()));
    return buffers;
}

float largestDifference(const Signals& actual, const Signals& expected, float& peak)
{
    auto difference = 0.0f;
    peak = 0.0f;
    for (std::size_t o = 0; o < expected.size(); ++o)
        for (std::size_t n = 0; n < expected[o].size(); ++n)
        {
            peak = std::max(peak, std::abs(expected[o][n]));
            difference = std::max(difference, std::abs(actual[o][n] - expected[o][n]));
        }
    return difference;
}

struct ConvolverCase
{
    const char* name;
    int numInputs, numOutputs;
    std::vector<int> responseLengths;
    int maximumBlockSize;
    std::vector<int> callLengths;
};

void PrintTo(const ConvolverCase& c, std::ostream* out)
{
    *out << c.name;
}

class MatrixConvolverEquality : public ::testing::TestWithParam<ConvolverCase>
{
};

// From the first sample on, whatever the shape of the matrix and the calls, and again after a reset in
// mid-stream: the tails of the first signal end at the reset.
TEST_P(MatrixConvolverEquality, MatchesTheDirectConvolutionAndStartsAfreshAfterReset)
{
    const auto& param = GetParam();
    juce::Random random(3);
    const auto responses = makeResponses(param.numInputs, param.numOutputs, param.responseLengths, random);
    MatrixConvolver convolver;
    convolver.prepare(responses, param.numInputs, param.numOutputs, param.maximumBlockSize);

    for (const auto length : {9000, 7000})
    {
        const auto inputs = makeNoise(param.numInputs, length, random);
        const auto output = render(convolver, inputs, param.callLengths);
        const auto expected = directConvolution(inputs, responses, param.numOutputs);

        auto peak = 0.0f;
        const auto difference = largestDifference(output, expected, peak);
        EXPECT_LE(difference, 1.0e-5f * peak) << length << " samples";
        convolver.reset();
    }
}

const ConvolverCase convolverCases[] = {
    {"OneSourceToTwoEars", 1, 2, {300}, 32, {32}},
    {"EightCornersToTwoEarsIn32s", 8, 2, {5000}, 32, {32}},
    {"EightCornersToTwoEarsInUnevenCalls", 8, 2, {5000}, 64, {1, 17, 31, 64, 64, 2}},
    {"OddCountsAndUnequalLengths", 3, 3, {700, 1, 2500, 40}, 128, {128, 5, 77, 128}},
    {"CallsLongerThanPrepared", 2, 1, {6000}, 256, {1000, 256, 3000}},
    {"ResponseShorterThanTheHead", 2, 2, {20}, 512, {512, 100}},
};

std::string convolverCaseName(const ::testing::TestParamInfo<ConvolverCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, MatrixConvolverEquality, ::testing::ValuesIn(convolverCases), convolverCaseName);

TEST(MatrixConvolver, ProcessingAndResetNeverUseTheHeap)
{
    juce::Random random(5);
    MatrixConvolver convolver;
    convolver.prepare(makeResponses(8, 2, {5000}, random), 8, 2, 32);
    auto buffers = makeNoise(8, 4096, random);
    std::vector<float*> channels;
    for (auto& buffer : buffers)
        channels.push_back(buffer.data());

    EXPECT_EQ(brisel::test::countAllocations(
                  [&]
                  {
                      for (int call = 0; call < 128; ++call)
                      {
                          convolver.process(channels.data(), channels.data(), 1 + call % 32);
                          if (call == 64)
                              convolver.reset();
                      }
                  }),
              0);
}

struct PlanCase
{
    int responseLength, maximumBlockSize, numInputs, numOutputs;
};

// Every plan starts with the head at sample 0, leaves no gap and no overlap, reaches the end of the
// responses, grows its hops, and starts every later level late enough that its critical work, which
// begins a hop after its input window started, is done before its first output is due.
TEST(ConvolutionPlan, CoversEveryResponseSampleOnceAndKeepsEachLevelOnTime)
{
    std::vector<PlanCase> cases;
    for (const auto length : {1, 20, 1000, 5010, 20040})
        for (const auto block : {1, 32, 64, 128, 512, 2048, 8192})
            for (const auto& shape : {std::pair{8, 2}, std::pair{1, 2}})
                cases.push_back({length, block, shape.first, shape.second});

    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.responseLength) + " samples, blocks of " + std::to_string(c.maximumBlockSize) +
                     ", " + std::to_string(c.numInputs) + " in");
        const auto plan = ConvolutionPlan::choose(c.responseLength, c.maximumBlockSize, c.numInputs, c.numOutputs);
        ASSERT_FALSE(plan.levels.empty());

        const auto& head = plan.levels.front();
        EXPECT_EQ(head.hop, ConvolutionPlan::chooseHeadHop(c.maximumBlockSize));
        EXPECT_EQ(head.firstTap, 0);
        for (std::size_t l = 1; l < plan.levels.size(); ++l)
        {
            const auto& level = plan.levels[l];
            const auto& before = plan.levels[l - 1];
            EXPECT_EQ(level.firstTap, before.getEndTap());
            EXPECT_GT(level.hop, before.hop);
            EXPECT_TRUE(juce::isPowerOfTwo(level.hop));
            EXPECT_GE(level.numPartitions, 1);
            EXPECT_EQ(level.criticalSamples % head.hop, 0);
            EXPECT_GT(level.criticalSamples, 0);
            EXPECT_LE(level.criticalSamples, level.hop);
            EXPECT_GE(level.firstTap, level.hop + level.criticalSamples);
        }
        EXPECT_GE(plan.levels.back().getEndTap(), c.responseLength);
        EXPECT_LT(plan.levels.back().getEndTap() - plan.levels.back().hop, c.responseLength) << "no empty partition";
    }
}

TEST(ConvolutionPlan, HeadHopIsTheLargestCallRoundedUpToAPowerOfTwoWithin32To1024)
{
    const std::pair<int, int> expected[] = {{1, 32}, {17, 32}, {32, 32}, {33, 64}, {64, 64},
                                            {500, 512}, {1024, 1024}, {4096, 1024}};
    for (const auto& [block, hop] : expected)
        EXPECT_EQ(ConvolutionPlan::chooseHeadHop(block), hop) << block;
}

} // namespace
