// The direct headphone output against the measured head it is made from: at every measured direction the
// rendered pair has the measured pair's third-octave levels and interaural time difference (after the
// common equaliser, at the processing rate); between measured directions the cues stay within reach of
// the nearest measurement's, and the interaural time difference grows steadily from the front to the side.
#include "SourcePositionState.h"
#include "dsp/DirectBinauralProcessor.h"
#include "dsp/SceneGeometry.h"
#include "support/MeasuredHead.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using brisel::DirectBinauralProcessor;
using vantortest::EarPair;
using vantortest::MeasuredHead;

// pairAt rounds its capture length up to whole blocks of this size.
constexpr int blockSize = 512;
constexpr double degrees = 3.141592653589793 / 180.0;

const MeasuredHead& head()
{
    static const MeasuredHead measured;
    return measured;
}

/** One source rendered as the listener hears it: an impulse, the whole response of both ears. */
class RenderedHead
{
public:
    // The processor keeps a reference to state, which works only because state is declared before
    // processor and so is built first.
    explicit RenderedHead(double rate) : sampleRate(rate), processor(state, 1)
    {
        processor.setPlayConfigDetails(1, 2, sampleRate, blockSize);
        processor.prepareToPlay(sampleRate, blockSize);
    }

    EarPair pairAt(const juce::Vector3D<double>& position)
    {
        state.setPositions({position});
        // Reset after moving the source, so the tail of the previous direction does not leak into
        // this capture.
        processor.reset();
        // 0.13 s rounded up to whole blocks: at 48000 Hz 6240 samples become 13 blocks (6656); at
        // 44100 Hz 12 blocks; at 96000 Hz 25 blocks.
        const auto length = int(std::ceil(0.13 * sampleRate / blockSize)) * blockSize;
        EarPair pair;
        pair.sampleRate = sampleRate;
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> block(2, blockSize);
        for (int start = 0; start < length; start += blockSize)
        {
            block.clear();
            // Only the first sample of the first block carries the impulse; every later block is
            // cleared, so the output is the pure response.
            if (start == 0)
                block.setSample(0, 0, 1.0f);
            processor.processBlock(block, midi);
            for (int ear = 0; ear < 2; ++ear)
                pair.ears[std::size_t(ear)].insert(pair.ears[std::size_t(ear)].end(),
                                                   block.getReadPointer(ear),
                                                   block.getReadPointer(ear) + blockSize);
        }
        return pair;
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
        // The signed value with the largest magnitude is kept, and the first one wins a tie. While
        // every candidate is 0, where stays -1.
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
    const auto centres = vantortest::thirdOctaveCentres();
    Worst level, timing;
    for (int m = 0; m < head().numMeasurements(); ++m)
    {
        const auto measured = head().equalisedPair(m);
        // The measured direction scaled by 2, compared against the same measurement through the
        // common equaliser.
        const auto heard = rendered.pairAt(head().direction(m) * 2.0);
        for (int ear = 0; ear < 2; ++ear)
        {
            const auto expected =
                vantortest::bandLevels(measured.ears[std::size_t(ear)], measured.sampleRate, centres);
            const auto actual =
                vantortest::bandLevels(heard.ears[std::size_t(ear)], heard.sampleRate, centres);
            // level holds the worst difference over every band of both ears at every measurement.
            for (std::size_t b = 0; b < centres.size(); ++b)
                level.take(actual[b] - expected[b], m);
        }
        timing.take(
            vantortest::interauralTimeDifference(heard) - vantortest::interauralTimeDifference(measured), m);
    }
    std::cout << "worst third-octave difference " << level.value << " dB (measurement " << level.where
              << "), worst interaural time difference " << timing.value * 1e6 << " us (measurement "
              << timing.where << ")\n";
    // The cout above prints the worst values on every run; these checks fail beyond 0.2 dB or 10
    // microseconds.
    EXPECT_LE(std::abs(level.value), 0.2) << "measurement " << level.where;
    EXPECT_LE(std::abs(timing.value), 10e-6) << "measurement " << timing.where;
}

// The name generator gives the cases the names 48000, 44100 and 96000.
INSTANTIATE_TEST_SUITE_P(Rates, DirectBinauralAccuracy, ::testing::Values(48000.0, 44100.0, 96000.0),
                         [](const auto& info) { return std::to_string(int(info.param)); });

TEST(DirectBinauralBetweenMeasurements, CuesStayNearTheNearestMeasurement)
{
    RenderedHead rendered(48000.0);
    // A fixed seed, so the same 200 directions come back on every run.
    juce::Random random(27);
    Worst timing, levelDifference;
    // sin(-40°) is about -0.643. A z drawn uniformly between it and 1 spreads points evenly over
    // the area of that zone of the sphere.
    const auto lowest = std::sin(-40.0 * degrees);
    for (int i = 0; i < 200; ++i)
    {
        // Evenly over the measured part of the sphere (elevation -40 to 90 degrees).
        const auto z = lowest + (1.0 - lowest) * random.nextDouble();
        const auto azimuth = 2.0 * 3.141592653589793 * random.nextDouble();
        const auto across = std::sqrt(1.0 - z * z);
        // With this mapping, azimuth 0 points along y and 90 degrees along x.
        const juce::Vector3D<double> direction{across * std::sin(azimuth), across * std::cos(azimuth), z};

        const auto measured = head().equalisedPair(head().nearest(direction));
        const auto heard = rendered.pairAt(direction * 1.5);
        timing.take(
            vantortest::interauralTimeDifference(heard) - vantortest::interauralTimeDifference(measured), i);
        const auto expected = vantortest::octaveLevelDifferences(measured);
        const auto actual = vantortest::octaveLevelDifferences(heard);
        for (std::size_t b = 0; b < expected.size(); ++b)
            levelDifference.take(actual[b] - expected[b], i);
    }
    std::cout << "worst interaural time difference from the nearest measurement " << timing.value * 1e6
              << " us, worst octave level difference " << levelDifference.value << " dB\n";
    // Looser than the measured-direction limits: 20 microseconds and 1 dB against the nearest
    // measurement.
    EXPECT_LE(std::abs(timing.value), 20e-6) << "direction " << timing.where;
    EXPECT_LE(std::abs(levelDifference.value), 1.0) << "direction " << levelDifference.where;
}

TEST(DirectBinauralBetweenMeasurements, TimeDifferenceGrowsFromTheFrontToTheSide)
{
    RenderedHead rendered(48000.0);
    // Starting at -HUGE_VAL lets azimuth 0 pass. After that, each step may keep the difference
    // equal but never lower it.
    double previous = -HUGE_VAL;
    for (int azimuth = 0; azimuth <= 90; ++azimuth)
    {
        // 91 directions at elevation 0, one per degree from 0 to 90.
        const auto direction = brisel::scene::fromSpherical<juce::Vector3D<double>>(azimuth * degrees, 0.0);
        const auto itd = vantortest::interauralTimeDifference(rendered.pairAt(direction));
        EXPECT_GE(itd, previous) << "at azimuth " << azimuth;
        previous = itd;
    }
}

} // namespace
