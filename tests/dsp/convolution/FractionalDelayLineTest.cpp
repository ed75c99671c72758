// The delay line that moves each ear's signal by the direction's delay: whole-sample delays copy
// exactly, fractional ones shift a tone by the right phase, a gliding delay bends the tone's phase
// smoothly, and the offline copy of a delayed signal is what the line plays.
#include "dsp/convolution/FractionalDelayLine.h"
#include "support/Angles.h"
#include "support/CountAllocations.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using brisel::FractionalDelayLine;

using vantortest::pi;
constexpr int delayBlockSize = 64;

/** Plays `input` through a line in blocks, each block's delay gliding from the last one's to delayAt(end). */
template <typename DelayAt>
std::vector<float> play(const std::vector<float>& input, DelayAt delayAt, double maxDelay = 64.0)
{
    FractionalDelayLine line;
    line.prepare(maxDelay, delayBlockSize);
    std::vector<float> output(input.size());
    auto previous = delayAt(0);
    for (int start = 0; start + delayBlockSize <= int(input.size()); start += delayBlockSize)
    {
        const auto next = delayAt(start + delayBlockSize);
        EXPECT_EQ(brisel::test::countAllocations(
                      [&]
                      {
                          line.write(input.data() + start, delayBlockSize);
                          line.read(output.data() + start, delayBlockSize, previous, next);
                      }),
                  0);
        previous = next;
    }
    return output;
}

std::vector<float> tone(double cyclesPerSample, int length, double delay = 0.0)
{
    std::vector<float> x(static_cast<std::size_t>(length));
    for (int n = 0; n < length; ++n)
        x[std::size_t(n)] = float(std::sin(2.0 * pi * cyclesPerSample * (n - delay)));
    return x;
}

TEST(FractionalDelayLine, CopiesWholeSampleDelaysExactly)
{
    juce::Random random(3);
    std::vector<float> input(2048);
    for (auto& s : input)
        s = random.nextFloat() - 0.5f;
    for (const auto delay : {8, 9, 31, 64})
    {
        const auto output = play(input, [=](int) { return double(delay); });
        for (int n = delay; n < 2048; ++n)
            ASSERT_EQ(output[std::size_t(n)], input[std::size_t(n - delay)])
                << "delay " << delay << ", sample " << n;
    }
}

TEST(FractionalDelayLine, ShiftsAToneByAFractionOfASample)
{
    // Up to 0.4 of the rate: 19.2 kHz at 48 kHz.
    for (const auto frequency : {0.01, 0.1, 0.25, 0.4})
        for (const auto delay : {8.25, 10.5, 20.875, 33.999})
        {
            const auto output = play(tone(frequency, 4096), [=](int) { return delay; });
            const auto expected = tone(frequency, 4096, delay);
            for (int n = 200; n < 4096; ++n)
                ASSERT_NEAR(output[std::size_t(n)], expected[std::size_t(n)], 0.02)
                    << frequency << " cycles per sample, delay " << delay << ", sample " << n;
        }
}

TEST(FractionalDelayLine, AGlidingDelayBendsTheToneWithoutASkip)
{
    // A delay sweeping 20 samples each way over a second at 48 kHz, as an ear of a circling source does.
    const auto delayAt = [](int n) { return 30.0 + 20.0 * std::sin(2.0 * pi * n / 48000.0); };
    const auto frequency = 1000.0 / 48000.0;
    const auto output = play(tone(frequency, 48000), delayAt);
    for (int n = 1000; n < 48000; ++n)
    {
        const auto expected = std::sin(2.0 * pi * frequency * (n - delayAt(n)));
        ASSERT_NEAR(output[std::size_t(n)], expected, 2e-3) << "sample " << n;
    }
}

TEST(FractionalDelayLine, DelayedCopyIsWhatTheLinePlays)
{
    juce::Random random(9);
    std::vector<float> input(1024, 0.0f);
    for (int n = 0; n < 300; ++n)
        input[std::size_t(n)] = random.nextFloat() - 0.5f;
    for (const auto delay : {8.0, 12.3, 40.77})
    {
        const auto copy = FractionalDelayLine::delayed({input.begin(), input.begin() + 300}, delay);
        const auto played = play(input, [=](int) { return delay; });
        ASSERT_EQ(copy.size(), std::size_t(300 + int(std::ceil(delay)) + FractionalDelayLine::halfTaps));
        for (std::size_t n = 0; n < copy.size(); ++n)
            ASSERT_NEAR(copy[n], played[n], 1e-6) << "delay " << delay << ", sample " << n;
    }
}

TEST(FractionalDelayLine, ClampsDelaysToWhatItCanRead)
{
    const auto input = tone(0.05, 1024);
    const auto tooShort = play(input, [](int) { return 2.0; });
    const auto shortest = play(input, [](int) { return double(FractionalDelayLine::halfTaps); });
    EXPECT_EQ(tooShort, shortest);
    const auto tooLong = play(
        input, [](int) { return 500.0; }, 64.0);
    const auto longest = play(
        input, [](int) { return 64.0; }, 64.0);
    EXPECT_EQ(tooLong, longest);
}

} // namespace
