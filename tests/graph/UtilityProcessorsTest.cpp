// The master gain node and the FuMa to AmbiX converter.
#include "graph/FormatConverter.h"
#include "graph/GainProcessor.h"

#include <gtest/gtest.h>

namespace
{
using brisel::FormatConverter;
using brisel::GainProcessor;

// Builds a buffer whose channels each hold one constant level: channel c takes the c-th entry of
// values, and any channel past the end of the list gets 1.0f. For example, constantBlock(4, 8, {1,
// 2}) fills the channels with 1, 2, 1 and 1.
juce::AudioBuffer<float> constantBlock(int channels, int samples, std::initializer_list<float> values = {})
{
    juce::AudioBuffer<float> buffer(channels, samples);
    auto value = values.begin();
    for (int channel = 0; channel < channels; ++channel)
    {
        // The iterator moves forward only while values remain, so a short or empty list never
        // reads past its end.
        const auto level = value != values.end() ? *value++ : 1.0f;
        juce::FloatVectorOperations::fill(buffer.getWritePointer(channel), level, samples);
    }
    return buffer;
}

TEST(GainProcessor, RampsToANewGainWithinOneBlockThenHoldsIt)
{
    GainProcessor gain;
    gain.gain = 0.5f;
    gain.prepareToPlay(48000.0, 4);
    juce::MidiBuffer midi;

    auto first = constantBlock(2, 4);
    // The block right after prepareToPlay is expected to be a flat 0.5 with no ramp, so the gain
    // set before prepare is taken as the starting level.
    gain.processBlock(first, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(first.getSample(channel, i), 0.5f) << "no ramp right after prepare";

    gain.gain = 1.0f;
    auto ramped = constantBlock(2, 4);
    gain.processBlock(ramped, midi);
    // With an input of 1.0 each output sample equals the gain. The ramp from 0.5 to 1.0 over 4
    // samples steps by (1.0 - 0.5) / 4 = 0.125 and starts at the old gain, so it ends at 0.875 and
    // first reaches 1.0 in the next block.
    const float expectedRamp[] = {0.5f, 0.625f, 0.75f, 0.875f};
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(ramped.getSample(channel, i), expectedRamp[i]);

    auto held = constantBlock(2, 4);
    gain.processBlock(held, midi);
    // Exact equality here: once the ramp has finished, the held gain is expected to be exactly
    // 1.0.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(held.getSample(channel, i), 1.0f);
}

TEST(FormatConverter, FirstOrderFuMaBecomesAmbiX)
{
    FormatConverter converter;
    converter.sourceFormat = FormatConverter::convertToFormatTypesEnum("FuMa");
    auto block = constantBlock(4, 8, {1.0f, 2.0f, 3.0f, 4.0f}); // W, X, Y, Z
    juce::MidiBuffer midi;
    converter.processBlock(block, midi);

    // W is scaled by 1.4142135 (1.0 becomes 1.4142135), and the remaining channels are reordered
    // without scaling: ACN 1 takes FuMa Y (3), ACN 2 takes Z (4), ACN 3 takes X (2).
    const float expected[] = {1.4142135f, 3.0f, 4.0f, 2.0f}; // W, Y, Z, X in ACN order
    for (int channel = 0; channel < 4; ++channel)
        for (int i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ(block.getSample(channel, i), expected[channel]);
}

TEST(FormatConverter, SecondOrderUsesOnlyItsOwnChannels)
{
    auto block = constantBlock(9, 2, {10, 11, 12, 13, 14, 15, 16, 17, 18});
    // The static performConvert takes a profile directly, without a FormatConverter instance or a
    // sourceFormat.
    FormatConverter::performConvert(block, FormatConverter::getConvertProfile(FormatConverter::fuMa));

    // ACN j <- gain × FuMa index (W X Y Z R S T U V).
    const std::pair<float, float> expected[] = {{1.4142135f, 10}, {1.0f, 12},       {1.0f, 13},
                                                {1.0f, 11},       {0.8660254f, 18}, {0.8660254f, 16},
                                                {1.0f, 14},       {0.8660254f, 15}, {0.8660254f, 17}};
    // Each ACN channel is expected to equal its gain times the value of its FuMa source channel.
    // For example, ACN 4 is 0.8660254 × 18, taken from V.
    for (int channel = 0; channel < 9; ++channel)
        EXPECT_FLOAT_EQ(block.getSample(channel, 1), expected[channel].first * expected[channel].second)
            << "ACN " << channel;
}

TEST(FormatConverter, OtherFormatsAndOddChannelCountsAreSafe)
{
    EXPECT_EQ(FormatConverter::convertToFormatTypesEnum("AmbiX"), FormatConverter::ambiX);
    // The name lookup is case sensitive: "fuma" gives none.
    EXPECT_EQ(FormatConverter::convertToFormatTypesEnum("fuma"), FormatConverter::none);
    EXPECT_TRUE(FormatConverter::getConvertProfile(FormatConverter::ambiX).isEmpty());

    auto untouched = constantBlock(4, 4, {1, 2, 3, 4});
    FormatConverter::performConvert(untouched, FormatConverter::getConvertProfile(FormatConverter::ambiX));
    EXPECT_EQ(untouched.getSample(3, 0), 4.0f);

    // A buffer that is not a whole order never reads past its last channel.
    auto partial = constantBlock(5, 4, {1, 2, 3, 4, 5});
    // Only the first four channels form a whole first order and are converted, so channel 3 (ACN
    // X) receives FuMa X, which is 2. The fifth channel is expected to end at 0 instead of its
    // input value of 5.
    FormatConverter::performConvert(partial, FormatConverter::getConvertProfile(FormatConverter::fuMa));
    EXPECT_FLOAT_EQ(partial.getSample(3, 0), 2.0f);
    EXPECT_EQ(partial.getSample(4, 0), 0.0f);
}

} // namespace
