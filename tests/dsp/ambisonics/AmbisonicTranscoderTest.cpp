// The transcoder: order-7 encoding truncated to "TranscodingOrder", decoding to the output layout and
// the two-block fade on an order change.
#include "dsp/ambisonics/AmbisonicTranscoder.h"
#include "shared/ParameterIds.h"

#include "dsp/FakeProcessorState.h"
#include "support/CountAllocations.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace
{
using brisel::AmbisonicTranscoder;
using brisel::SpeakerLayout;
using brisel::test::FakeProcessorState;
namespace ParameterIds = brisel::ParameterIds;

// The gain one full-scale cube channel gets on a stereo output. It equals the degree-0 harmonic
// constant y00 from the SHEval tests, which is 1 / sqrt(4 pi).
constexpr float omniGain = 0.28209479f;

/** A prepared transcoder whose order parameter the test can move. */
struct TranscoderFixture
{
    TranscoderFixture(SpeakerLayout::ID layout, int order, int blockSize)
        : outputs(SpeakerLayout::getNumChannels(layout))
    {
        // The order parameter is set before the transcoder is built, so the first block already
        // runs at that order. The steady comparisons rely on there being no fade from this
        // starting value.
        state.set(ParameterIds::transcodingOrder, static_cast<float>(order));
        transcoder = std::make_unique<AmbisonicTranscoder>(state, layout);
        transcoder->prepareToPlay(48000.0, blockSize);
    }

    juce::AudioBuffer<float> process(const juce::AudioBuffer<float>& input)
    {
        // processBlock works in place, so the buffer must hold both the 8 cube input channels and
        // every output channel: 8 wide for stereo, 24 wide for 22.2. Channels past the input start
        // cleared.
        juce::AudioBuffer<float> buffer(std::max(8, outputs), input.getNumSamples());
        buffer.clear();
        for (int channel = 0; channel < 8; ++channel)
            buffer.copyFrom(channel, 0, input, channel, 0, input.getNumSamples());
        juce::MidiBuffer midi;
        transcoder->processBlock(buffer, midi);
        return buffer;
    }

    FakeProcessorState state;
    std::unique_ptr<AmbisonicTranscoder> transcoder;
    // The layout's speaker count, used only to size the working buffer.
    int outputs;
};

// A repeatable 8-channel block of uniform samples in [-1, 1). The same seed gives the same block,
// so several fixtures can be fed identical input.
juce::AudioBuffer<float> noise(int samples, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    juce::AudioBuffer<float> buffer(8, samples);
    for (int channel = 0; channel < 8; ++channel)
        for (int i = 0; i < samples; ++i)
            buffer.setSample(channel, i, sample(random));
    return buffer;
}

/** Every sample of `actual` equals gain(i) times the same sample of `reference`. */
template <typename Gain>
void expectScaled(const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& reference,
                  int channels, Gain gain, const char* what)
{
    // ASSERT_NEAR returns from this helper at the first mismatch, so one bad block reports once
    // rather than once per sample, and the calling test goes on.
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_NEAR(actual.getSample(channel, i), gain(i) * reference.getSample(channel, i), 1e-5)
                << what << ", channel " << channel << ", sample " << i;
}

TEST(AmbisonicTranscoder, StereoPutsTheLeftCubeChannelsLeftAtEveryOrder)
{
    for (int order = 1; order <= 7; ++order)
        for (int cubeChannel = 0; cubeChannel < 8; ++cubeChannel)
        {
            TranscoderFixture fixture(SpeakerLayout::stereo, order, 4);
            juce::AudioBuffer<float> input(8, 4);
            input.clear();
            juce::FloatVectorOperations::fill(input.getWritePointer(cubeChannel), 1.0f, 4);
            const auto out = fixture.process(input);

            // Even cube channels are the left ones. For example, channel 2 at 1.0 must give
            // omniGain on output 0 and nothing on output 1.
            const bool isLeft = cubeChannel % 2 == 0;
            // Sample 3 is the last of the 4-sample block.
            EXPECT_NEAR(out.getSample(0, 3), isLeft ? omniGain : 0.0f, 1e-5)
                << "order " << order << ", cube " << cubeChannel;
            EXPECT_NEAR(out.getSample(1, 3), isLeft ? 0.0f : omniGain, 1e-5)
                << "order " << order << ", cube " << cubeChannel;
            // Channels 2 to 7 held cube input before processing, and the test requires them to
            // come back silent.
            for (int channel = 2; channel < 8; ++channel)
                EXPECT_EQ(out.getMagnitude(channel, 0, 4), 0.0f);
        }
}

TEST(AmbisonicTranscoder, MonoSumsTheCube)
{
    TranscoderFixture fixture(SpeakerLayout::mono, 4, 4);
    const auto input = noise(4, 1);
    const auto out = fixture.process(input);
    for (int i = 0; i < 4; ++i)
    {
        float sum = 0.0f;
        for (int channel = 0; channel < 8; ++channel)
            sum += input.getSample(channel, i);
        EXPECT_NEAR(out.getSample(0, i), omniGain * sum, 1e-5);
    }
}

// One fixture has its order moved. The other two stay at orders 7 and 3 and give the per-block
// references for the old and new orders.
class AmbisonicTranscoderOrderChange : public ::testing::Test
{
protected:
    static constexpr int blockSize = 32;
    static constexpr auto layout = SpeakerLayout::surround5_1; // AllRAD: the order matters

    TranscoderFixture changing{layout, 7, blockSize};
    TranscoderFixture atSeven{layout, 7, blockSize};
    TranscoderFixture atThree{layout, 3, blockSize};
    const int channels = SpeakerLayout::getNumChannels(layout);
};

TEST_F(AmbisonicTranscoderOrderChange, FadesOutAtTheOldOrderThenInAtTheNewOne)
{
    const auto first = noise(blockSize, 10);
    // Before any change, the moving fixture must match order 7 sample for sample.
    expectScaled(
        changing.process(first), atSeven.process(first), channels, [](int) { return 1.0f; }, "steady");

    changing.state.set(ParameterIds::transcodingOrder, 3.0f);
    const auto second = noise(blockSize, 11);
    // The first block after the change is the fade-out at the old order 7, with gain 1 - i / 32:
    // 0.5 at sample 16 and 1/32 at sample 31, so it never quite reaches zero.
    const auto fadedOut = changing.process(second);
    const auto sevenRendering = atSeven.process(second);
    // A silent reference would let any output pass the scaled comparison.
    ASSERT_GT(sevenRendering.getMagnitude(0, 0, blockSize), 0.0f);
    expectScaled(
        fadedOut, sevenRendering, channels, [](int i) { return 1.0f - float(i) / blockSize; },
        "fade-out at order 7");
    // Without this check, the fade-in below could not tell order 3 from order 7.
    EXPECT_NE(sevenRendering.getSample(0, 5), atThree.process(second).getSample(0, 5))
        << "orders differ audibly";

    const auto third = noise(blockSize, 12);
    // The next block is the fade-in at the new order, with gain i / 32 starting at exactly zero.
    // An order change therefore spans two blocks.
    expectScaled(
        changing.process(third), atThree.process(third), channels, [](int i) { return float(i) / blockSize; },
        "fade-in at order 3");

    // From here on the output equals order 3, unscaled.
    for (unsigned seed = 13; seed < 16; ++seed)
    {
        const auto later = noise(blockSize, seed);
        expectScaled(
            changing.process(later), atThree.process(later), channels, [](int) { return 1.0f; },
            "after the change");
    }
}

TEST_F(AmbisonicTranscoderOrderChange, SameOrderAgainDoesNotFade)
{
    // Writing the value the transcoder already holds must not start the two-block fade.
    changing.state.set(ParameterIds::transcodingOrder, 7.0f);
    for (unsigned seed = 20; seed < 23; ++seed)
    {
        const auto block = noise(blockSize, seed);
        expectScaled(
            changing.process(block), atSeven.process(block), channels, [](int) { return 1.0f; },
            "unchanged order");
    }
}

// With one-sample blocks the fade gains collapse. The fade-out gain 1 - 0/1 is 1, so that block is
// the full old order; the fade-in gain 0/1 is 0, so the next block is silent.
TEST(AmbisonicTranscoder, OneSampleBlocksFadeByOneThenZero)
{
    TranscoderFixture changing(SpeakerLayout::quad, 7, 1);
    TranscoderFixture atSeven(SpeakerLayout::quad, 7, 1);
    TranscoderFixture atTwo(SpeakerLayout::quad, 2, 1);
    const auto block = noise(1, 30);

    changing.state.set(ParameterIds::transcodingOrder, 2.0f);
    expectScaled(
        changing.process(block), atSeven.process(block), 4, [](int) { return 1.0f; }, "fade-out");
    const auto fadedIn = changing.process(block);
    // getMagnitude(0, 1) spans every channel over sample 0.
    EXPECT_EQ(fadedIn.getMagnitude(0, 1), 0.0f) << "fade-in";
    expectScaled(
        changing.process(block), atTwo.process(block), 4, [](int) { return 1.0f; }, "steady");
}

TEST(AmbisonicTranscoder, LayoutWithoutMatrixIsSilent)
{
    // LCR has no decoding matrix, and the test expects every channel to be zeroed, including the
    // copied input.
    TranscoderFixture fixture(SpeakerLayout::lcr, 3, 8);
    EXPECT_EQ(fixture.process(noise(8, 40)).getMagnitude(0, 8), 0.0f);
}

TEST(AmbisonicTranscoder, ProcessBlockDoesNotAllocateEvenAtAnOrderChange)
{
    TranscoderFixture fixture(SpeakerLayout::surround22_2, 7, 256);
    juce::AudioBuffer<float> buffer(24, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    const auto run = [&] { fixture.transcoder->processBlock(buffer, midi); };
    EXPECT_EQ(brisel::test::countAllocations(run), 0);
    // After this change, the next run is the fade-out block and the one after it is the fade-in.
    // Both must run without allocating, like the steady block before them.
    fixture.state.set(ParameterIds::transcodingOrder, 1.0f);
    EXPECT_EQ(brisel::test::countAllocations(run), 0);
    EXPECT_EQ(brisel::test::countAllocations(run), 0);
}

} // namespace
