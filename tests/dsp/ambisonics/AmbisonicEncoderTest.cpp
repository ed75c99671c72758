// The octacube encoder: cube gains, bus rules and order switching.
#include "dsp/ambisonics/AmbisonicEncoder.h"
#include "dsp/ambisonics/SHEval.h"
#include "layouts/AmbisonicAudioChannelSet.h"

#include "support/CountAllocations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using brisel::AmbisonicEncoder;
using brisel::SpeakerLayout;

// For orthonormal first-order harmonics a cube corner has each axis component 1/√3, so |X| =
// √(3/4π)·(1/√3) = 1/√(4π) ≈ 0.2821, the same as W; every first-order output of a unit corner is
// ±cornerGain.
constexpr float cornerGain = 0.28209479f; // W, and |X|, |Y|, |Z| of a cube corner
// encode fills whole blocks of this size; the first-order test checks samples 0 and 15, the first
// and last of a block.
constexpr int encoderBlockSize = 16;

// Eight discrete inputs, one per cube corner, and one output bus as given. Both setBusesLayout and
// checkBusesLayoutSupported are fed this shape.
juce::AudioProcessor::BusesLayout cubeTo(const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::discreteChannels(8));
    layout.outputBuses.add(output);
    return layout;
}

/** An encoder with an ambisonic output of that order, prepared. */
struct EncoderAtOrder
{
    explicit EncoderAtOrder(int order)
    {
        // EXPECT rather than ASSERT: a rejected layout is reported, and the constructor still goes
        // on to prepare the encoder.
        EXPECT_TRUE(encoder.setBusesLayout(cubeTo(brisel::createAmbisonicChannelSet(order))));
        encoder.prepareToPlay(48000.0, encoderBlockSize);
    }

    /** Unit signal on one cube channel; the buffer has max(8, outputs) channels, every other channel
        starts at a value the encoder must overwrite. */
    juce::AudioBuffer<float> encode(int cubeChannel)
    {
        // At order 1 there are 4 outputs but 8 cube inputs, so the buffer needs 8 channels; at
        // order 7 it needs 64. Channels beyond the outputs are still checked, so a corner input
        // left in channels 4..7 shows up as a failure.
        const int channels = std::max(8, encoder.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer(channels, encoderBlockSize);
        for (int channel = 0; channel < channels; ++channel)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(channel),
                                              channel == cubeChannel ? 1.0f : 0.0f, encoderBlockSize);
        juce::MidiBuffer midi;
        encoder.processBlock(buffer, midi);
        return buffer;
    }

    AmbisonicEncoder encoder;
};

TEST(AmbisonicEncoder, FirstOrderGainsFollowTheCubeCorners)
{
    // Cube channel order: bottom FL, FR, RL, RR, then top FL, FR, RL, RR. ACN 1..3 = Y (left), Z, X (front).
    struct Corner
    {
        int channel;
        float y, z, x;
    };
    // Signs as (Y, Z, X): left corners (FL, RL) have Y = +1, bottom ones Z = -1, front ones X =
    // +1. For example, top RR (channel 7) is right, up and rear, so (-1, 1, -1).
    const Corner corners[] = {{0, 1, -1, 1}, {1, -1, -1, 1}, {2, 1, -1, -1}, {3, -1, -1, -1},
                              {4, 1, 1, 1},  {5, -1, 1, 1},  {6, 1, 1, -1},  {7, -1, 1, -1}};
    EncoderAtOrder fixture(1);
    EXPECT_EQ(fixture.encoder.getAmbisonicOrder(), 1);
    for (const auto& corner : corners)
    {
        const auto out = fixture.encode(corner.channel);
        const float expected[] = {1.0f, corner.y, corner.z, corner.x};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < encoderBlockSize; i += encoderBlockSize - 1)
                EXPECT_NEAR(out.getSample(k, i), expected[k] * cornerGain, 1e-4)
                    << "cube channel " << corner.channel << ", ACN " << k;
        // For corners 4..7 the input itself sat in one of these channels, so this also checks that
        // the encoder clears its own input there.
        for (int k = 4; k < 8; ++k)
            EXPECT_EQ(out.getMagnitude(k, 0, encoderBlockSize), 0.0f)
                << "channels beyond the ambisonic outputs are cleared";
    }
}

TEST(AmbisonicEncoder, OrderSevenUsesTheFullHarmonicsOfEachCorner)
{
    EncoderAtOrder fixture(7);
    // Order 7 needs (7 + 1)² = 64 ACN channels.
    ASSERT_EQ(fixture.encoder.getTotalNumOutputChannels(), 64);
    const auto corners = SpeakerLayout::getInitialSpeakerLayout(SpeakerLayout::cube8ch);
    for (int channel = 0; channel < 8; ++channel)
    {
        const auto& p = corners[static_cast<std::size_t>(channel)];
        // The speaker position is passed as (-y, x, z), as the rotator tests do; the output is
        // compared unscaled with the evaluator's harmonics.
        const auto expected = brisel::constexprsheval::SHEval<7, false>{}(-p.y, p.x, p.z);
        const auto out = fixture.encode(channel);
        for (int k = 0; k < 64; ++k)
            EXPECT_NEAR(out.getSample(k, 3), expected[static_cast<std::size_t>(k)], 1e-6) << "ACN " << k;
    }
}

TEST(AmbisonicEncoder, LowerOrderAfterOrderSevenSilencesTheHigherChannels)
{
    EncoderAtOrder fixture(7);
    const auto full = fixture.encode(4);
    fixture.encoder.setAmbisonicOrder(3);
    // The order drops to 3 with no new prepareToPlay. The first 16 channels (degrees 0..3) must
    // match bit for bit, and channels 16..63 must be silent.
    const auto truncated = fixture.encode(4);
    for (int k = 0; k < 64; ++k)
    {
        if (k < 16)
            EXPECT_EQ(truncated.getSample(k, 5), full.getSample(k, 5)) << "ACN " << k;
        else
            EXPECT_EQ(truncated.getMagnitude(k, 0, encoderBlockSize), 0.0f) << "ACN " << k;
    }

    // Preparing at the lower order must not cap a later return to the bus order.
    fixture.encoder.prepareToPlay(48000.0, encoderBlockSize);
    // The bus still has 64 channels, so order 7 must return every harmonic exactly as first
    // encoded.
    fixture.encoder.setAmbisonicOrder(7);
    const auto restored = fixture.encode(4);
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(restored.getSample(k, 5), full.getSample(k, 5)) << "ACN " << k;
}

TEST(AmbisonicEncoder, AcceptsEightInputsAndAnyAmbisonicOutput)
{
    using Set = juce::AudioChannelSet;
    AmbisonicEncoder encoder;
    EXPECT_TRUE(encoder.checkBusesLayoutSupported(cubeTo(Set::ambisonic(1))));
    EXPECT_TRUE(encoder.checkBusesLayoutSupported(cubeTo(Set::ambisonic(5))));
    // 49 and 64 are (6 + 1)² and (7 + 1)²; stereo and 16 discrete channels are rejected.
    EXPECT_TRUE(encoder.checkBusesLayoutSupported(cubeTo(Set::discreteChannels(49))));
    EXPECT_TRUE(encoder.checkBusesLayoutSupported(cubeTo(Set::discreteChannels(64))));
    EXPECT_FALSE(encoder.checkBusesLayoutSupported(cubeTo(Set::stereo())));
    EXPECT_FALSE(encoder.checkBusesLayoutSupported(cubeTo(Set::discreteChannels(16))));

    auto sevenInputs = cubeTo(Set::ambisonic(1));
    sevenInputs.inputBuses.getReference(0) = Set::discreteChannels(7);
    // The input must be eight channels, one per cube corner.
    EXPECT_FALSE(encoder.checkBusesLayoutSupported(sevenInputs));
}

TEST(AmbisonicEncoder, ProcessBlockDoesNotAllocate)
{
    EncoderAtOrder fixture(7);
    // 64 channels match the order-7 bus; the buffer is silent, because the test counts allocations
    // and does not look at the output.
    juce::AudioBuffer<float> buffer(64, encoderBlockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    EXPECT_EQ(brisel::test::countAllocations([&] { fixture.encoder.processBlock(buffer, midi); }), 0);
}

} // namespace
