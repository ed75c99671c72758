// The ambisonic decoder: fixed mid/side matrices, table views by order, the W ("Density") level and the
// bus rules.
#include "dsp/ambisonics/AmbisonicDecoder.h"
#include "dsp/ambisonics/SHEval.h"
#include "dsp/ambisonics/SamplingDecoderMatrix.h"
#include "dsp/ambisonics/data/AllRadMatrices.h"
#include "layouts/AmbisonicAudioChannelSet.h"
#include "shared/ParameterIds.h"

#include "dsp/FakeProcessorState.h"
#include "support/CountAllocations.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
using brisel::AmbisonicDecoder;
using brisel::SpeakerLayout;
using brisel::test::FakeProcessorState;

// Eight samples are enough because decode feeds constant levels.
constexpr int blockSize = 8;

/** A decoder of one layout, method and order, prepared; decode() feeds constant channel levels. */
class DecoderFixture
{
public:
    // outputs is the layout's speaker count. The order is set before prepareToPlay.
    DecoderFixture(SpeakerLayout::ID layout, AmbisonicDecoder::Method method, int order)
        : decoder(state, layout, method), outputs(SpeakerLayout::getNumChannels(layout))
    {
        decoder.setAmbisonicOrder(order);
        decoder.prepareToPlay(48000.0, blockSize);
    }

    /** One output level per speaker for constant input levels (missing inputs are 0). */
    std::vector<float> decode(const std::vector<float>& inputLevels)
    {
        // The buffer is as wide as the larger of inputs and speakers: 25 inputs into 5.1 give 25
        // channels, of which the first 6 are speaker feeds.
        const int channels = std::max(static_cast<int>(inputLevels.size()), outputs);
        juce::AudioBuffer<float> buffer(channels, blockSize);
        for (int channel = 0; channel < channels; ++channel)
        {
            const float level = channel < static_cast<int>(inputLevels.size())
                                    ? inputLevels[static_cast<std::size_t>(channel)]
                                    : 0.0f;
            juce::FloatVectorOperations::fill(buffer.getWritePointer(channel), level, blockSize);
        }
        juce::MidiBuffer midi;
        decoder.processBlock(buffer, midi);

        std::vector<float> levels;
        for (int channel = 0; channel < channels; ++channel)
        {
            // Constant input has to give constant output, so the first and last sample must match;
            // any ramp inside the block would break this.
            EXPECT_EQ(buffer.getSample(channel, 0), buffer.getSample(channel, blockSize - 1));
            // Channels past the speaker count must come out silent, whatever they carried before.
            if (channel < outputs)
                levels.push_back(buffer.getSample(channel, 0));
            else
                EXPECT_EQ(buffer.getMagnitude(channel, 0, blockSize), 0.0f) << "channel " << channel;
        }
        return levels;
    }

    FakeProcessorState state;
    AmbisonicDecoder decoder;
    int outputs;
};

std::vector<float> randomLevels(int count, unsigned seed)
{
    // Seeded, so every run decodes the same levels.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> level(-1.0f, 1.0f);
    std::vector<float> levels(static_cast<std::size_t>(count));
    for (auto& value : levels)
        value = level(random);
    return levels;
}

/** Σ_j table(j, k) · in[j] over the first (order + 1)^2 rows, for each of the first `columns` speakers. */
template <typename Table>
std::vector<double> expectedFeeds(const Table& table, int order, int columns, const std::vector<float>& in)
{
    std::vector<double> feeds(static_cast<std::size_t>(columns), 0.0);
    // Rows are limited by getChannelCountForOrder, so order 3 uses 16 rows even when more inputs
    // are given. The sums are done in double.
    for (int k = 0; k < columns; ++k)
        for (int j = 0; j < static_cast<int>(brisel::getChannelCountForOrder(order)); ++j)
            feeds[static_cast<std::size_t>(k)] += double(table(j, k)) * in[static_cast<std::size_t>(j)];
    return feeds;
}

TEST(AmbisonicDecoder, StereoAndMonoUseTheirMidSideMatrices)
{
    struct Case
    {
        SpeakerLayout::ID layout;
        std::vector<float> input; // W, Y, Z, X
        std::vector<float> expected;
    };
    // Stereo works out as L = (W + Y)/2 and R = (W - Y)/2: {1, 1} gives {1, 0}, W alone gives
    // {0.5, 0.5}, and Z and X are ignored. Mono passes W straight through.
    const Case cases[] = {
        {SpeakerLayout::stereo, {1, 1, 0, 0}, {1.0f, 0.0f}},
        {SpeakerLayout::stereo, {1, 0, 0, 0}, {0.5f, 0.5f}},
        {SpeakerLayout::stereo, {0, 1, 0.7f, -0.3f}, {0.5f, -0.5f}},
        {SpeakerLayout::mono, {0.25f, 1, 0.7f, -0.3f}, {0.25f}},
    };
    // Both methods must give the same mid/side result.
    for (const auto method : {AmbisonicDecoder::sampling, AmbisonicDecoder::allrad})
        for (const auto& c : cases)
        {
            DecoderFixture fixture(c.layout, method, 1);
            EXPECT_EQ(fixture.decode(c.input), c.expected) << "layout " << c.layout << ", method " << method;
        }

    // Higher orders add nothing: only W and Y carry gains.
    DecoderFixture seventh(SpeakerLayout::stereo, AmbisonicDecoder::allrad, 7);
    // 64 levels cover order 7. With W and Y at 1, any gain on another channel would move the exact
    // {1, 0}.
    auto levels = randomLevels(64, 3);
    levels[0] = 1.0f;
    levels[1] = 1.0f;
    EXPECT_EQ(seventh.decode(levels), (std::vector<float>{1.0f, 0.0f}));
}

TEST(AmbisonicDecoder, ThirdOrderTo5Point1UsesSixteenRowsAndKeepsTheLfeSilent)
{
    DecoderFixture fixture(SpeakerLayout::surround5_1, AmbisonicDecoder::allrad, 3);
    auto levels = randomLevels(25, 7); // channels 16 to 24 carry signal the decoder must ignore
    const auto out = fixture.decode(levels);
    // The AllRAD 5.1 table, first 16 rows, 6 speakers.
    const auto expected = expectedFeeds(brisel::allradmatrix::s5p1, 3, 6, levels);
    ASSERT_EQ(out.size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(out[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k)], 1e-5)
            << "speaker " << k;
    // Index 3 must stay at exactly 0; the check on index 0 rules out an all-silent output passing.
    EXPECT_EQ(out[3], 0.0f) << "LFE";
    EXPECT_NE(out[0], 0.0f);
}

TEST(AmbisonicDecoder, FivePointOnePointFiveDiffersBetweenSamplingAndAllrad)
{
    // A plane wave from straight above, third order.
    const auto harmonics = brisel::constexprsheval::SHEval<3, false>{}(0.0, 0.0, 1.0);
    const std::vector<float> zenith(harmonics.begin(), harmonics.end());

    DecoderFixture sampling(SpeakerLayout::surround5_1_5, AmbisonicDecoder::sampling, 3);
    const auto samplingOut = sampling.decode(zenith);
    // Sampling uses the table for all 11 speakers.
    const auto samplingExpected = expectedFeeds(brisel::samplingdecodermatrix::s5p1p5, 3, 11, zenith);
    ASSERT_EQ(samplingOut.size(), 11u);
    for (int k = 0; k < 11; ++k)
        EXPECT_NEAR(samplingOut[static_cast<std::size_t>(k)], samplingExpected[static_cast<std::size_t>(k)],
                    1e-5);
    EXPECT_GT(samplingOut[10], 0.5f) << "the top speaker takes the zenith";

    DecoderFixture allrad(SpeakerLayout::surround5_1_5, AmbisonicDecoder::allrad, 3);
    const auto allradOut = allrad.decode(zenith);
    // AllRAD uses a 10-speaker table, so the eleventh speaker gets no feed.
    const auto allradExpected = expectedFeeds(brisel::allradmatrix::s5p1p4, 3, 10, zenith);
    ASSERT_EQ(allradOut.size(), 11u);
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(allradOut[static_cast<std::size_t>(k)], allradExpected[static_cast<std::size_t>(k)],
                    1e-5);
    EXPECT_EQ(allradOut[10], 0.0f) << "no AllRAD feed for the top speaker";
}

TEST(AmbisonicDecoder, DensityScalesOnlyW)
{
    struct Case
    {
        float decibels;
        float wScale;
    };
    // Linear scale is 10^(dB/20): -3 dB gives 0.70794576. At -100 dB and below, W must be fully
    // muted, not left at 1e-5.
    const Case cases[] = {
        {0.0f, 1.0f}, {-3.0f, 0.70794576f}, {-1.5f, 0.84139514f}, {-100.0f, 0.0f}, {-120.0f, 0.0f}};
    for (const auto& c : cases)
    {
        DecoderFixture fixture(SpeakerLayout::stereo, AmbisonicDecoder::allrad, 1);
        fixture.state.set(brisel::ParameterIds::wChannelGain, c.decibels);
        const auto out = fixture.decode({1.0f, 0.5f, 0.0f, 0.0f});
        // With W = 1 and Y = 0.5, L = 0.5 * wScale + 0.25. At -3 dB that is about 0.604.
        EXPECT_NEAR(out[0], 0.5f * c.wScale + 0.25f, 1e-6) << c.decibels << " dB";
        EXPECT_NEAR(out[1], 0.5f * c.wScale - 0.25f, 1e-6) << c.decibels << " dB";
    }

    // The level follows the parameter from one block to the next, without a ramp.
    DecoderFixture fixture(SpeakerLayout::mono, AmbisonicDecoder::allrad, 1);
    fixture.state.set(brisel::ParameterIds::wChannelGain, -3.0f);
    // Mono is W alone, so the output equals the scale. Returning to 0 dB must give exactly 1 in
    // the very next block.
    EXPECT_NEAR(fixture.decode({1.0f})[0], 0.70794576f, 1e-6);
    fixture.state.set(brisel::ParameterIds::wChannelGain, 0.0f);
    EXPECT_EQ(fixture.decode({1.0f})[0], 1.0f);
}

TEST(AmbisonicDecoder, OrderSelectsTheRowsInUse)
{
    DecoderFixture fixture(SpeakerLayout::quad, AmbisonicDecoder::allrad, 1);
    EXPECT_EQ(fixture.decoder.getAmbisonicOrder(), 1);
    std::vector<float> thirdOrderOnly(16, 0.0f);
    // Index 9 is the first third-order channel, which lies outside the 4 rows that order 1 uses.
    thirdOrderOnly[9] = 1.0f;
    EXPECT_EQ(fixture.decode(thirdOrderOnly), std::vector<float>(4, 0.0f));

    fixture.decoder.setAmbisonicOrder(3);
    EXPECT_EQ(fixture.decoder.getAmbisonicOrder(), 3);
    const auto out = fixture.decode(thirdOrderOnly);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(out[static_cast<std::size_t>(k)], brisel::allradmatrix::quadraphonic(9, k));

    fixture.decoder.setAmbisonicOrder(3);
    EXPECT_EQ(fixture.decode(thirdOrderOnly), out) << "the same order again changes nothing";
}

TEST(AmbisonicDecoder, LayoutWithoutMatrixIsSilent)
{
    DecoderFixture fixture(SpeakerLayout::lcr, AmbisonicDecoder::allrad, 1);
    // A layout with no table here still reports its 3 outputs, all at 0.
    EXPECT_EQ(fixture.decode({1.0f, 1.0f, 1.0f, 1.0f}), std::vector<float>(3, 0.0f));
}

TEST(AmbisonicDecoder, AcceptsAmbisonicInputsAndDecodableSpeakerCounts)
{
    using Set = juce::AudioChannelSet;
    FakeProcessorState state;
    AmbisonicDecoder decoder(state, SpeakerLayout::surround5_1, AmbisonicDecoder::allrad);
    // Builds one input bus and one output bus for each check.
    const auto layout = [](const Set& in, const Set& out)
    {
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add(in);
        buses.outputBuses.add(out);
        return buses;
    };
    const auto order1 = Set::ambisonic(1);
    EXPECT_TRUE(decoder.checkBusesLayoutSupported(layout(order1, Set::discreteChannels(6))));
    EXPECT_TRUE(decoder.checkBusesLayoutSupported(layout(order1, Set::mono())));
    EXPECT_TRUE(decoder.checkBusesLayoutSupported(layout(order1, Set::discreteChannels(24))));
    // A discrete 64-channel input is accepted while a stereo input is rejected below.
    EXPECT_TRUE(
        decoder.checkBusesLayoutSupported(layout(Set::discreteChannels(64), Set::discreteChannels(2))));
    EXPECT_FALSE(decoder.checkBusesLayoutSupported(layout(Set::ambisonic(0), Set::stereo()))) << "order 0";
    EXPECT_FALSE(decoder.checkBusesLayoutSupported(layout(Set::stereo(), Set::stereo()))) << "not ambisonic";
    EXPECT_FALSE(decoder.checkBusesLayoutSupported(layout(order1, Set::discreteChannels(3))))
        << "LCR and LRS only";
    EXPECT_FALSE(decoder.checkBusesLayoutSupported(layout(order1, Set::discreteChannels(17))));
}

TEST(AmbisonicDecoder, ProcessBlockDoesNotAllocate)
{
    FakeProcessorState state;
    // A nonzero density keeps the W gain path active during the allocation check.
    state.set(brisel::ParameterIds::wChannelGain, -3.0f);
    AmbisonicDecoder decoder(state, SpeakerLayout::surround22_2, AmbisonicDecoder::allrad);
    // Order 7 into 22.2: the largest order and layout in these tests, with a cleared 64-channel
    // buffer.
    decoder.setAmbisonicOrder(7);
    decoder.prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(64, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    // Only processBlock is counted; prepareToPlay has already run.
    EXPECT_EQ(brisel::test::countAllocations([&] { decoder.processBlock(buffer, midi); }), 0);
}

} // namespace
