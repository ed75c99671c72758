// The convolver behind the direct headphone output against a direct double-precision convolution: sums
// per output at every partition size and host block pattern, a response replaced before a call heard as
// a linear fade over that call, tails cut by reset, and no heap use while processing.
#include "dsp/convolution/CrossfadingConvolver.h"
#include "support/CountAllocations.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
using brisel::CrossfadingConvolver;

// Output o sums the streams s = o, o + 2, …, as the expected sum below walks them: output 0 hears
// streams 0 and 2, output 1 hears stream 1.
constexpr int numStreams = 3;
constexpr int numOutputs = 2;
// At 300 taps the response spans several partitions of 1, 32 or 64 samples, and falls within one
// partition of 512.
constexpr int responseLength = 300;

// Samples are uniform in [-0.5, 0.5), so no sum over 300 taps comes near overflow.
std::vector<float> randomSignal(juce::Random& random, int length)
{
    std::vector<float> signal(std::size_t(length), 0.0f);
    for (auto& s : signal)
        s = random.nextFloat() - 0.5f;
    return signal;
}

/** sum over the stream's history of input(t - k) * response(k), at sample t. */
double convolutionAt(const std::vector<float>& input, const std::vector<float>& response, int t)
{
    double sum = 0.0;
    // The k <= t bound treats the input before sample 0 as silence, so the convolver must start
    // with empty history.
    for (int k = 0; k < responseLength && k <= t; ++k)
        sum += double(input[std::size_t(t - k)]) * response[std::size_t(k)];
    return sum;
}

struct Case
{
    int partitionSize;
    std::vector<int> blocks;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << "partition " << c.partitionSize << ", first block " << c.blocks.front();
}

class CrossfadingConvolverCase : public ::testing::TestWithParam<Case>
{
};

TEST_P(CrossfadingConvolverCase, FadesFromTheOldResponseToTheNewOverEachCall)
{
    juce::Random random(11);
    const auto length = 3000;
    std::vector<std::vector<float>> inputs;
    for (int s = 0; s < numStreams; ++s)
        inputs.push_back(randomSignal(random, length));

    CrossfadingConvolver convolver;
    convolver.prepare(numStreams, numOutputs, responseLength, GetParam().partitionSize);
    std::vector<std::vector<float>> responses;
    for (int s = 0; s < numStreams; ++s)
    {
        responses.push_back(randomSignal(random, responseLength));
        convolver.setResponse(s, responses.back().data());
    }
    convolver.reset(); // the first responses heard at once

    std::vector<std::vector<float>> outputs(numOutputs, std::vector<float>(std::size_t(length)));
    std::size_t nextBlock = 0;
    for (int start = 0, call = 0; start < length; ++call)
    {
        // Block lengths cycle through the case's pattern, and the last call is clamped to what is
        // left: a length of 3000 with blocks of 512 ends on a call of 440.
        const auto count =
            std::min(GetParam().blocks[nextBlock++ % GetParam().blocks.size()], length - start);
        // Every other call, stream (call % numStreams) gets a new response.
        auto previous = responses;
        // Only odd calls change a response, and the stream cycles through 1, 0 and 2 on calls 1, 3
        // and 5, so every stream gets changed.
        if (call % 2 == 1)
        {
            auto& changed = responses[std::size_t(call % numStreams)];
            changed = randomSignal(random, responseLength);
            convolver.setResponse(call % numStreams, changed.data());
        }

        const float* in[numStreams];
        float* out[numOutputs];
        for (int s = 0; s < numStreams; ++s)
            in[s] = inputs[std::size_t(s)].data() + start;
        for (int o = 0; o < numOutputs; ++o)
            out[o] = outputs[std::size_t(o)].data() + start;
        EXPECT_EQ(brisel::test::countAllocations([&] { convolver.process(in, out, count); }), 0);

        for (int i = 0; i < count; ++i)
            for (int o = 0; o < numOutputs; ++o)
            {
                // The weight of the new response reaches 1 at the call's last sample: for a call
                // of 4 it runs 0.25, 0.5, 0.75, 1.0, so the next call starts wholly on the new
                // response.
                const auto share = double(i + 1) / count;
                double expected = 0.0;
                for (int s = o; s < numStreams; s += numOutputs)
                    expected +=
                        (1.0 - share) *
                            convolutionAt(inputs[std::size_t(s)], previous[std::size_t(s)], start + i) +
                        share * convolutionAt(inputs[std::size_t(s)], responses[std::size_t(s)], start + i);
                // This is an absolute bound, against a double-precision reference built from the
                // same float samples.
                ASSERT_NEAR(outputs[std::size_t(o)][std::size_t(start + i)], expected, 2e-4)
                    << "output " << o << ", sample " << start + i << ", call " << call;
            }
        start += count;
    }
}

TEST_P(CrossfadingConvolverCase, ResetCutsEveryTail)
{
    juce::Random random(5);
    CrossfadingConvolver convolver;
    convolver.prepare(numStreams, numOutputs, responseLength, GetParam().partitionSize);
    const auto response = randomSignal(random, responseLength);
    for (int s = 0; s < numStreams; ++s)
        convolver.setResponse(s, response.data());

    const auto loud = randomSignal(random, 400);
    const std::vector<float> silence(400, 0.0f);
    std::vector<float> left(400), right(400);
    float* out[] = {left.data(), right.data()};
    const float* noisy[] = {loud.data(), loud.data(), loud.data()};
    const float* quiet[] = {silence.data(), silence.data(), silence.data()};
    // Four hundred loud samples leave up to 299 samples of tail in the convolver's history; after
    // the reset, silent input must give exact zeros.
    convolver.process(noisy, out, 400);
    convolver.reset();
    convolver.process(quiet, out, 400);
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(left[std::size_t(i)], 0.0f) << i;
}

// The cases cover a single block equal to the partition size, blocks that are not multiples of it,
// blocks larger than it, and a partition of one sample.
INSTANTIATE_TEST_SUITE_P(PartitionsAndBlocks, CrossfadingConvolverCase,
                         ::testing::Values(Case{64, {64}}, Case{64, {37, 300, 1, 128}}, Case{32, {512}},
                                           Case{512, {512}}, Case{512, {100, 7, 700}}, Case{1, {3, 1}}));

} // namespace
