// The direct headphone output against the measured head it is made from: at every measured direction the
// rendered pair has the measured pair's third-octave levels and interaural time difference (after the
// common equaliser, at the processing rate); between measured directions the cues are those of the
// measurements around, interpolated, and the interaural time difference grows steadily from the front
// to the side.
#include "DirectImpulseResponse.h"
#include "dsp/binaural/DirectBinauralProcessor.h"
#include "dsp/hrtf/HrtfSetCache.h"
#include "shared/SceneGeometry.h"
#include "support/Angles.h"
#include "support/MeasuredHead.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using brisel::DirectBinauralProcessor;
using vantortest::EarPair;
using vantortest::MeasuredHead;

constexpr int renderBlockSize = 512;
using vantortest::degrees;

const MeasuredHead& head()
{
    static const MeasuredHead measured;
    return measured;
}

/** One source rendered as the listener hears it: an impulse, the whole response of both ears. */
class RenderedHead
{
public:
    explicit RenderedHead(double rate) : sampleRate(rate), processor(state, 1)
    {
        processor.setPlayConfigDetails(1, 2, sampleRate, renderBlockSize);
        processor.prepareToPlay(sampleRate, renderBlockSize);
    }

    EarPair pairAt(const juce::Vector3D<double>& position)
    {
        return brisel::test::directImpulseResponse(processor, state, position,
                                                   int(std::ceil(0.13 * sampleRate)));
    }

private:
    double sampleRate;
    brisel::test::SourcePositionState state;
    DirectBinauralProcessor processor;
};

struct Worst
{
    double value = 0.0;
    int where = -1;

    void take(double candidate, int at)
    {
        if (std::abs(candidate) > std::abs(value))
        {
            value = candidate;
            where = at;
        }
    }
};

class DirectBinauralAccuracy : public ::testing::TestWithParam<double>
{
};

TEST_P(DirectBinauralAccuracy, EveryMeasuredDirectionSoundsAsMeasured)
{
    RenderedHead rendered(GetParam());
    Worst level, timing;
    for (int m = 0; m < head().numMeasurements(); ++m)
    {
        const auto measured = head().equalisedPair(m);
        const auto heard = rendered.pairAt(head().direction(m) * 2.0);
        level.take(vantortest::largestThirdOctaveDifference(heard, measured), m);
        timing.take(
            vantortest::interauralTimeDifference(heard) - vantortest::interauralTimeDifference(measured), m);
    }
    std::cout << "worst third-octave difference " << level.value << " dB (measurement " << level.where
              << "), worst interaural time difference " << timing.value * 1e6 << " us (measurement "
              << timing.where << ")\n";
    EXPECT_LE(std::abs(level.value), 0.2) << "measurement " << level.where;
    EXPECT_LE(std::abs(timing.value), 10e-6) << "measurement " << timing.where;
}

INSTANTIATE_TEST_SUITE_P(Rates, DirectBinauralAccuracy, ::testing::Values(48000.0, 44100.0, 96000.0),
                         [](const auto& rate) { return std::to_string(int(rate.param)); });

// Between measurements a direction is heard as a mix of the three measured directions around it: its
// interaural time difference is theirs, interpolated, and each ear's octave levels stay within theirs.
// The nearest measurement alone can differ from that mix by as much as neighbouring measurements differ
// from each other (up to about 90 us and 6 dB in this set); that distance is printed, not held to. Where
// the three responses share no phase (the far ear at 8 kHz, beside the head) their mix loses some level.
TEST(DirectBinauralBetweenMeasurements, CuesFollowTheSurroundingMeasurements)
{
    constexpr int numDirections = 200;
    RenderedHead rendered(48000.0);
    const auto set = brisel::hrtfsetcache::getBuiltIn(48000.0);
    const std::vector<double> octaves{500.0, 1000.0, 2000.0, 4000.0, 8000.0};
    juce::Random random(27);
    Worst timing, beyondRange, timingFromNearest, levelDifferenceFromNearest;
    int numBeyondOneDecibel = 0;
    const auto lowest = std::sin(-40.0 * degrees);
    for (int i = 0; i < numDirections; ++i)
    {
        // Evenly over the measured part of the sphere (elevation -40 to 90 degrees).
        const auto z = lowest + (1.0 - lowest) * random.nextDouble();
        const auto azimuth = 2.0 * 3.141592653589793 * random.nextDouble();
        const auto across = std::sqrt(1.0 - z * z);
        const juce::Vector3D<double> direction{across * std::sin(azimuth), across * std::cos(azimuth), z};
        const auto heard = rendered.pairAt(direction * 1.5);

        int hint = 0;
        const auto around = set->getTriangulation().weightsFor(direction, hint);
        double expectedItd = 0.0;
        std::array<std::vector<double>, 2> lowestLevels, highestLevels;
        for (auto ear : {0, 1})
        {
            lowestLevels[std::size_t(ear)].assign(octaves.size(), HUGE_VAL);
            highestLevels[std::size_t(ear)].assign(octaves.size(), -HUGE_VAL);
        }
        for (int c = 0; c < 3; ++c)
        {
            if (around.weights[std::size_t(c)] <= 0.0f)
                continue;
            const auto measured = head().equalisedPair(around.measurements[std::size_t(c)]);
            expectedItd += around.weights[std::size_t(c)] * vantortest::interauralTimeDifference(measured);
            for (auto ear : {0, 1})
            {
                const auto levels = vantortest::bandLevels(measured.ears[std::size_t(ear)],
                                                           measured.sampleRate, octaves, 1.0);
                for (std::size_t b = 0; b < octaves.size(); ++b)
                {
                    lowestLevels[std::size_t(ear)][b] =
                        std::min(lowestLevels[std::size_t(ear)][b], levels[b]);
                    highestLevels[std::size_t(ear)][b] =
                        std::max(highestLevels[std::size_t(ear)][b], levels[b]);
                }
            }
        }

        const auto heardItd = vantortest::interauralTimeDifference(heard);
        timing.take(heardItd - expectedItd, i);
        double outside = 0.0;
        for (auto ear : {0, 1})
        {
            const auto levels =
                vantortest::bandLevels(heard.ears[std::size_t(ear)], heard.sampleRate, octaves, 1.0);
            for (std::size_t b = 0; b < octaves.size(); ++b)
                outside = std::max({outside, lowestLevels[std::size_t(ear)][b] - levels[b],
                                    levels[b] - highestLevels[std::size_t(ear)][b]});
        }
        beyondRange.take(outside, i);
        numBeyondOneDecibel += outside > 1.0 ? 1 : 0;

        const auto nearest = head().equalisedPair(head().nearest(direction));
        timingFromNearest.take(heardItd - vantortest::interauralTimeDifference(nearest), i);
        const auto expectedDifferences = vantortest::octaveLevelDifferences(nearest);
        const auto heardDifferences = vantortest::octaveLevelDifferences(heard);
        for (std::size_t b = 0; b < expectedDifferences.size(); ++b)
            levelDifferenceFromNearest.take(heardDifferences[b] - expectedDifferences[b], i);
    }
    std::cout << "interaural time difference from the surrounding measurements' at most "
              << timing.value * 1e6 << " us; octave levels beyond the surrounding measurements' at most "
              << beyondRange.value << " dB, " << numBeyondOneDecibel << " of " << numDirections
              << " directions beyond 1 dB\n"
              << "from the nearest measurement alone: interaural time difference "
              << timingFromNearest.value * 1e6 << " us, octave level difference "
              << levelDifferenceFromNearest.value << " dB at most\n";
    EXPECT_LE(std::abs(timing.value), 20e-6) << "direction " << timing.where;
    EXPECT_LE(numBeyondOneDecibel, numDirections / 50);
    EXPECT_LE(beyondRange.value, 3.0) << "direction " << beyondRange.where;
}

TEST(DirectBinauralBetweenMeasurements, TimeDifferenceGrowsFromTheFrontToTheSide)
{
    RenderedHead rendered(48000.0);
    double previous = -HUGE_VAL;
    for (int azimuth = 0; azimuth <= 90; ++azimuth)
    {
        const auto direction = brisel::scene::fromSpherical<juce::Vector3D<double>>(azimuth * degrees, 0.0);
        const auto itd = vantortest::interauralTimeDifference(rendered.pairAt(direction));
        EXPECT_GE(itd, previous) << "at azimuth " << azimuth;
        previous = itd;
    }
}

} // namespace
