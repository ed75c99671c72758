// The octacube panner: gain law, 50 ms ramps, distance gain and shelf, mixing, real-time safety, and the
// headphone panner that turns the sources against the listener's head with 20 ms ramps.
#include "dsp/panning/Panner3D.h"
#include "dsp/FakeProcessorState.h"
#include "support/CountAllocations.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
using brisel::Panner3D;
using brisel::SinglePanner3D;
using Coefficients = juce::dsp::IIR::Coefficients<float>;
using Gains = std::array<float, 8>;
using Position = juce::Vector3D<double>;

constexpr double sampleRate = 48000.0;
constexpr int rampSamples = 2400; // 50 ms at 48 kHz
// The square root of 1/8, about 0.35355: a source at the origin is shared equally by the 8
// speakers, and 8 × 0.125 gives a summed power of 1.
constexpr float originGain = 0.35355339f;

juce::AudioBuffer<float> constantBlock(int numSamples, std::vector<float> levels, float otherChannels = 0.0f)
{
    // Channel k gets levels[k] if given, else otherChannels, so one call can put a signal on the
    // inputs and something else on the rest.
    juce::AudioBuffer<float> buffer(8, numSamples);
    for (int channel = 0; channel < 8; ++channel)
    {
        const auto level = static_cast<size_t>(channel) < levels.size() ? levels[static_cast<size_t>(channel)]
                                                                        : otherChannels;
        juce::FloatVectorOperations::fill(buffer.getWritePointer(channel), level, numSamples);
    }
    return buffer;
}

/** The state controller as the panner sees it: source positions and 24 distance records, both set by
    the test. */
class PannerState : public brisel::test::FakeProcessorState
{
public:
    // One distance record per possible source. A high shelf with gain factor 1 is flat, so by
    // default only the gain law is heard.
    PannerState() : params(Panner3D::maxNumSources)
    {
        for (auto& param : params)
            param.coefficients = Coefficients::makeHighShelf(sampleRate, 2000.0f, 1.0f, 1.0f);
    }

    // Both the real-time and non-real-time getters return the same list, so the panner sees the
    // test's positions whichever path it reads.
    void getSourceGroupPositionListRealtime(std::vector<Position>& list) const override { list = positions; }
    void getSourceGroupPositionListNonRealtime(std::vector<Position>& list) const override { list = positions; }
    const std::vector<brisel::DistanceAttParam<float>>& getDistanceAttenuationParams() const override
    {
        return params;
    }

    // By default one source sits at the origin.
    std::vector<Position> positions{Position()};
    std::vector<brisel::DistanceAttParam<float>> params;
};

float levelInDecibels(const float* samples, int numSamples)
{
    // The mean square is summed in double and returned in dB. A full-scale sine gives
    // 10·log10(0.5), about -3.01 dB.
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return static_cast<float>(10.0 * std::log10(sum / numSamples));
}

class Panner3DTest : public ::testing::Test
{
protected:
    // A new panner for each call, so ramps and filter state start from nothing instead of from the
    // previous case.
    void prepare(int blockSize, Panner3D::HeadTracking headTracking = Panner3D::HeadTracking::ignored)
    {
        panner = std::make_unique<Panner3D>(state, headTracking);
        panner->prepareToPlay(sampleRate, blockSize);
    }

    // The buffer is taken by value and returned processed, leaving the caller's block untouched.
    juce::AudioBuffer<float> process(juce::AudioBuffer<float> buffer)
    {
        panner->processBlock(buffer, midi);
        return buffer;
    }

    /** Runs constant blocks until every ramp has finished; returns the last block. */
    juce::AudioBuffer<float> settle(std::vector<float> levels = {1.0f}, float otherChannels = 0.0f)
    {
        juce::AudioBuffer<float> output;
        // With 512-sample blocks this loop runs 6 times, 3072 samples. The last block starts at
        // 2560, after a 2400-sample ramp has ended, so every sample in it is settled.
        for (int done = 0; done < rampSamples + 512; done += 512)
            output = process(constantBlock(512, levels, otherChannels));
        return output;
    }

    /** One block of a sine on channel 0. */
    static juce::AudioBuffer<float> sineBlock(double frequency, int numSamples, int& phaseSample)
    {
        // Only channel 0 carries the sine. phaseSample carries over between calls, so consecutive
        // blocks continue the wave without a jump.
        auto buffer = constantBlock(numSamples, {});
        for (int i = 0; i < numSamples; ++i, ++phaseSample)
            buffer.setSample(0, i,
                             static_cast<float>(std::sin(juce::MathConstants<double>::twoPi * frequency *
                                                         phaseSample / sampleRate)));
        return buffer;
    }

    /** Level of cube channel 0 relative to the dry origin gain, after the shelf has settled. */
    float shelfResponseInDecibels(double frequency)
    {
        int phase = 0;
        // Eight blocks (4096 samples) outlast the 2400-sample ramp and let the shelf's filter
        // reach a steady state before measuring.
        for (int block = 0; block < 8; ++block)
            process(sineBlock(frequency, 512, phase));
        // 4800 samples are 100 ms, a whole number of cycles at 100 Hz, 4 kHz, 16 kHz and 20 kHz.
        // The mean square therefore has no partial-cycle error. The block is also longer than the
        // 512 announced in prepare.
        const auto output = process(sineBlock(frequency, 4800, phase));
        // Subtracting the sine's -3.01 dB and the origin gain's -9.03 dB leaves only the shelf's
        // effect on channel 0.
        const auto sineLevel = 10.0f * std::log10(0.5f);
        return levelInDecibels(output.getReadPointer(0), output.getNumSamples()) - sineLevel -
               20.0f * std::log10(originGain);
    }

    PannerState state;
    std::unique_ptr<Panner3D> panner;
    juce::MidiBuffer midi;
};

struct GainCase
{
    Position position;
    Gains expected;
};

TEST_F(Panner3DTest, RendersAMonoSourceWithTheSineLawPerAxis)
{
    constexpr float h = originGain;
    // From these cases, speaker index bit 0 means right, bit 1 back and bit 2 top. For example,
    // front (0, 1, 0) feeds 0, 1, 4 and 5 with 0.5 each, which is 4 × 0.25 = 1 of power. (-3, -3,
    // 3) lands on corner 6, left-back-top.
    const std::vector<GainCase> cases{
        {{0.0, 0.0, 0.0}, {h, h, h, h, h, h, h, h}},
        // Clamped extreme right: projected onto the cube's right face.
        {{3.0, 0.0, 0.0}, {0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f}},
        {{0.0, 1.0, 0.0}, {0.5f, 0.5f, 0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f}},
        {{0.57735, 0.57735, 0.57735}, {0, 0, 0, 0, 0, 1, 0, 0}},
        {{-3.0, -3.0, 3.0}, {0, 0, 0, 0, 0, 0, 1, 0}},
        {{-3.0, 3.0, -3.0}, {1, 0, 0, 0, 0, 0, 0, 0}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.position.x) + ", " + juce::String(c.position.y) + ", " +
                     juce::String(c.position.z));
        state.positions = {c.position};
        // Prepared again for each case, so no ramp carries over from the previous position.
        prepare(512);
        // Sample 511 of the settled block holds each speaker's final gain, since the input is a
        // constant 1.
        const auto output = settle();
        for (int channel = 0; channel < 8; ++channel)
            EXPECT_NEAR(output.getSample(channel, 511), c.expected[static_cast<size_t>(channel)], 1e-6)
                << "channel " << channel;
    }
}

TEST(SinglePanner3D, SummedPowerEqualsTheDistanceGainSquared)
{
    // The values include points beyond ±1, which are clamped, and 1/√3, where the unit diagonal
    // meets a corner.
    const std::vector<double> coordinates{-3.0, -1.2, -0.57735026918962576, -0.3, 0.0, 0.1, 0.4, 0.9,
                                          2.5,  3.0};
    for (const auto distanceGain : {1.0f, 0.5f, 0.0f})
    {
        brisel::DistanceAttParam<float> param;
        param.coefficients = Coefficients::makeHighShelf(sampleRate, 2000.0f, 1.0f, 1.0f);
        param.gain = distanceGain;
        SinglePanner3D<float> panner(param);

        for (const auto x : coordinates)
            for (const auto y : coordinates)
                for (const auto z : coordinates)
                {
                    panner.setPosition(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                    double power = 0.0;
                    // Power is summed over all 8 speakers, so energy leaking to any speaker would
                    // show.
                    for (const auto& speaker : brisel::octacube_defs::speakerIndices)
                        power += std::pow(panner.calculateGain(speaker), 2.0);
                    // With distance gain 0, every speaker's gain must be exactly silent in power,
                    // within the tolerance.
                    ASSERT_NEAR(power, distanceGain * distanceGain, 1e-5)
                        << "at " << x << ", " << y << ", " << z << ", distance gain " << distanceGain;
                }
    }
}

struct RampCase
{
    int preparedSize;
    std::vector<int> blockSizes; // repeated until the ramp is over
};

void PrintTo(const RampCase& c, std::ostream* os)
{
    *os << "prepared " << c.preparedSize << ", blocks";
    for (const auto size : c.blockSizes)
        *os << ' ' << size;
}

class Panner3DRampTest : public Panner3DTest, public ::testing::WithParamInterface<RampCase>
{
};

TEST_P(Panner3DRampTest, APositionChangeRampsOverFiftyMillisecondsOfSamples)
{
    prepare(GetParam().preparedSize);
    settle();

    state.positions = {{3.0, 0.0, 0.0}};
    std::array<std::vector<float>, 2> channels; // left (to 0) and right (to 0.5) front-bottom speakers
    // Blocks cycle through the case's sizes until each channel holds at least 2700 samples: the
    // ramp plus 300 after it.
    for (size_t block = 0; channels[0].size() < rampSamples + 300; ++block)
    {
        const auto& sizes = GetParam().blockSizes;
        const auto output = process(constantBlock(sizes[block % sizes.size()], {1.0f}));
        for (size_t k = 0; k < 2; ++k)
            channels[k].insert(channels[k].end(), output.getReadPointer(static_cast<int>(k)),
                               output.getReadPointer(static_cast<int>(k)) + output.getNumSamples());
    }

    for (const auto& samples : channels)
    {
        // Taking the target from the last sample lets one loop check channel 0 going to 0 and
        // channel 1 going to 0.5.
        const auto target = samples.back();
        for (int i = 0; i < rampSamples - 1; ++i)
        {
            // The ramp is linear and the first sample already takes one step. For channel 1 at i =
            // 0 that is 0.35355 + (0.5 − 0.35355)/2400, about 0.35361. Sample 2399 lands on the
            // target.
            const auto expected =
                originGain + (target - originGain) * static_cast<float>(i + 1) / rampSamples;
            ASSERT_NEAR(samples[static_cast<size_t>(i)], expected, 1e-4) << "sample " << i;
            // Before sample 2399 no sample may equal the target, so a ramp that finishes early
            // fails here.
            ASSERT_NE(samples[static_cast<size_t>(i)], target) << "target reached early, sample " << i;
        }
        // From sample 2399 on, the output must equal the target exactly, not only approximately.
        for (auto i = static_cast<size_t>(rampSamples - 1); i < samples.size(); ++i)
            ASSERT_EQ(samples[i], target) << "not constant after the ramp, sample " << i;
    }
    EXPECT_NEAR(channels[0].back(), 0.0f, 1e-7);
    EXPECT_NEAR(channels[1].back(), 0.5f, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(BlockSizeSequences, Panner3DRampTest,
                         ::testing::Values(RampCase{512, {512}}, RampCase{512, {64}},
                                           RampCase{512, {1, 7, 100, 512, 33}}, RampCase{2048, {2048}},
                                           RampCase{2048, {2047, 1}},
                                           // Longer host blocks than announced are split.
                                           RampCase{256, {1000}}));

// A bounce starts where the parameters put the sources: no ramp from the origin after prepare or reset.
TEST_F(Panner3DTest, PrepareAndResetStartAtThePublishedPositions)
{
    // One place beyond the cube, which is clamped, and one inside it.
    const std::vector<Position> places{{3.0, 0.0, 0.0}, {-1.0, 2.0, -0.5}};
    for (const auto& place : places)
    {
        SCOPED_TRACE(juce::String(place.x) + ", " + juce::String(place.y) + ", " + juce::String(place.z));
        state.positions = {place};
        prepare(512);
        // Sample 0 of the very first block must already equal the settled gain: prepare starts at
        // the published position instead of ramping from the origin.
        const auto first = process(constantBlock(512, {1.0f}));
        const auto steady = settle();
        for (int channel = 0; channel < 8; ++channel)
            EXPECT_NEAR(first.getSample(channel, 0), steady.getSample(channel, 511), 1e-6) << "channel " << channel;
    }

    state.positions = {places[0]};
    settle();
    state.positions = {places[1]};
    // The position changes just before reset, so the first block after reset must start at the new
    // place without a ramp.
    panner->reset();
    const auto afterReset = process(constantBlock(512, {1.0f}));
    const auto steady = settle();
    for (int channel = 0; channel < 8; ++channel)
        EXPECT_NEAR(afterReset.getSample(channel, 0), steady.getSample(channel, 511), 1e-6) << "channel " << channel;
}

TEST_F(Panner3DTest, ShortBlocksAdvanceRampsAndFilterExactlyByTheirLength)
{
    // A strong shelf on every record makes filter state matter, so a filter advanced by the wrong
    // number of samples would change the output.
    for (auto& param : state.params)
        param.replaceCoefficients(Coefficients::makeHighShelf(sampleRate, 4000.0f, 1.0f, 0.1f));
    state.positions = {{1.0, 2.0, -0.5}};

    // Seeded noise on channel 0 gives both renders identical input.
    juce::Random random(7);
    auto noise = constantBlock(4096, {});
    for (int i = 0; i < noise.getNumSamples(); ++i)
        noise.setSample(0, i, random.nextFloat() * 2.0f - 1.0f);

    // Each render prepares a new panner, so both start from the same state.
    const auto render = [&](const std::vector<int>& blockSizes)
    {
        prepare(512);
        std::vector<float> frontRightBottom;
        for (int start = 0, block = 0; start < noise.getNumSamples(); ++block)
        {
            // The last block is cut to what is left, so both renders produce exactly 4096 samples.
            const auto length = std::min(blockSizes[static_cast<size_t>(block) % blockSizes.size()],
                                         noise.getNumSamples() - start);
            juce::AudioBuffer<float> buffer(8, length);
            buffer.clear();
            buffer.copyFrom(0, 0, noise, 0, start, length);
            const auto output = process(buffer);
            frontRightBottom.insert(frontRightBottom.end(), output.getReadPointer(1),
                                    output.getReadPointer(1) + length);
            start += length;
        }
        return frontRightBottom;
    };

    const auto whole = render({512});
    // Single-sample blocks and sizes that do not divide 512 must give the same samples as whole
    // blocks; any step that depended on block boundaries would make the two renders differ.
    const auto split = render({1, 13, 300, 64, 511, 2});
    ASSERT_EQ(whole.size(), split.size());
    for (size_t i = 0; i < whole.size(); ++i)
        ASSERT_NEAR(whole[i], split[i], 1e-6) << "sample " << i;
}

TEST_F(Panner3DTest, DistanceGainZeroRampsTheSourceToSilence)
{
    prepare(512);
    settle();

    state.params[0].gain = 0.0f;
    const auto first = process(constantBlock(512, {1.0f}));
    // The first sample is one step into a 2400-sample ramp from originGain to 0: 0.35355339 × (1 −
    // 1/2400), about 0.353406.
    EXPECT_NEAR(first.getSample(0, 0), originGain * (1.0f - 1.0f / rampSamples), 1e-6)
        << "must ramp, not jump";
    // A 512-sample block is shorter than the ramp, so the end of it is still above zero.
    EXPECT_GT(first.getSample(0, 511), 0.0f);

    const auto last = settle();
    // An empty Range is (0, 0), so this requires every sample to be exactly 0, not merely small.
    for (int channel = 0; channel < 8; ++channel)
        EXPECT_EQ(last.findMinMax(channel, 0, 512), juce::Range<float>()) << "channel " << channel;
}

TEST_F(Panner3DTest, StereoInputLeavesOnlyCubeSignalsOnAllEightChannels)
{
    // Channels 2 to 7 arrive with other content and have no position: it must not survive.
    state.positions = {{-3.0, 0.0, 0.0}, {3.0, 0.0, 0.0}};
    prepare(512);
    // Input 0 is 1, input 1 is 2, and every other input channel is 100.
    const auto output = settle({1.0f, 2.0f}, 100.0f);

    for (int channel = 0; channel < 8; ++channel)
    {
        // Worked values: input 0 at the left face gives 1 × 0.5 on the even, left speakers; input
        // 1 at the right face gives 2 × 0.5 = 1 on the odd speakers. Because prepare starts at the
        // published positions, sample 0 already holds these values.
        const auto expected =
            channel % 2 == 0 ? 0.5f : 1.0f; // left speakers from input 0, right from input 1
        EXPECT_NEAR(output.getSample(channel, 0), expected, 1e-6) << "channel " << channel;
        EXPECT_NEAR(output.getSample(channel, 511), expected, 1e-6) << "channel " << channel;
    }
}

TEST_F(Panner3DTest, FullEqAttenuationShelvesTheTrebleDownBySixtyDecibels)
{
    // A gain factor of 0.001 is a −60 dB shelf at 4 kHz.
    state.params[0].replaceCoefficients(Coefficients::makeHighShelf(sampleRate, 4000.0f, 1.0f, 0.001f));
    prepare(512);

    // A second-order shelf: half-way (-30 dB) at its 4 kHz corner, the full cut from about 14 kHz up.
    EXPECT_NEAR(shelfResponseInDecibels(100.0), 0.0f, 0.2f);
    EXPECT_NEAR(shelfResponseInDecibels(4000.0), -30.0f, 1.0f);
    // A constant input would be DC, which a high shelf passes unchanged, so a sine is needed to
    // see the cut.
    for (const auto frequency : {16000.0, 20000.0})
        EXPECT_NEAR(shelfResponseInDecibels(frequency), -60.0f, 1.5f) << frequency << " Hz";
}

TEST_F(Panner3DTest, ANewCoefficientSetIsTakenEvenAtTheAddressOfAFreedOne)
{
    prepare(512);
    // The default shelf is flat, so 16 kHz passes at 0 dB before the updates.
    EXPECT_NEAR(shelfResponseInDecibels(16000.0), 0.0f, 0.1f);

    // Two updates between blocks: the second set is likely to land where the first one lived.
    const auto* copiedSet = state.params[0].coefficients.get();
    // Two replacements in a row, with no block between them, free the first new set before the
    // second is made.
    state.params[0].replaceCoefficients(Coefficients::makeHighShelf(sampleRate, 4000.0f, 1.0f, 1.0f));
    state.params[0].replaceCoefficients(Coefficients::makeHighShelf(sampleRate, 4000.0f, 1.0f, 0.001f));
    // The trace only records whether the address repeated; the expectation below holds in either
    // case.
    SCOPED_TRACE(state.params[0].coefficients.get() == copiedSet ? "address reused" : "address not reused");

    EXPECT_NEAR(shelfResponseInDecibels(16000.0), -60.0f, 1.5f);
}

class Panner3DNonFiniteTest : public Panner3DTest, public ::testing::WithParamInterface<float>
{
};

TEST_P(Panner3DNonFiniteTest, ABadInputSampleDoesNotPoisonLaterBlocks)
{
    // A shelf gain of 0.5 gives the filter real state that a NaN or infinity could poison. A
    // constant input is DC, which the shelf passes at unity, so the settled output is still
    // originGain.
    state.params[0].replaceCoefficients(Coefficients::makeHighShelf(sampleRate, 4000.0f, 1.0f, 0.5f));
    prepare(512);
    settle();

    auto bad = constantBlock(512, {1.0f});
    // A single non-finite sample, at sample 100 of channel 0, in one block.
    bad.setSample(0, 100, GetParam());
    process(bad);

    // After a full settle, every sample on every channel must be back at the dry origin gain.
    const auto after = settle();
    for (int channel = 0; channel < 8; ++channel)
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR(after.getSample(channel, i), originGain, 1e-5)
                << "channel " << channel << ", sample " << i;
}

INSTANTIATE_TEST_SUITE_P(NaNAndInfinities, Panner3DNonFiniteTest,
                         ::testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity()));

TEST_F(Panner3DTest, ProcessBlockAllocatesNothingOncePrepared)
{
    prepare(512);
    int allocations = 0;

    // Every kind of change the audio thread meets: positions, distance gain, a new coefficient set,
    // a second source, a block longer than announced.
    const auto step = [&](int numSamples)
    {
        // Two inputs, so a second source is in play once its position is published.
        auto buffer = constantBlock(numSamples, {1.0f, 0.5f});
        // Only the processBlock call is counted; building the buffer outside it is allowed to
        // allocate.
        allocations += brisel::test::countAllocations([&] { panner->processBlock(buffer, midi); });
    };

    step(512);
    state.positions = {{1.0, -2.0, 0.5}};
    step(256);
    state.params[0].gain = 0.25f;
    state.params[0].replaceCoefficients(Coefficients::makeHighShelf(sampleRate, 4000.0f, 1.0f, 0.01f));
    step(512);
    state.positions = {{1.0, -2.0, 0.5}, {-1.0, 0.0, 3.0}};
    step(64);
    // 1500 samples is more than the 512 announced in prepare.
    step(1500);

    EXPECT_EQ(allocations, 0);
}

TEST(Panner3D, AcceptsAnyLayoutChannelCountInAndTheCubeOut)
{
    PannerState state;
    Panner3D panner(state);

    const auto layout = [](int in, int out)
    {
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add(juce::AudioChannelSet::discreteChannels(in));
        buses.outputBuses.add(juce::AudioChannelSet::discreteChannels(out));
        return buses;
    };

    // In the shown cases every input count is accepted with 8 outputs, and any other output count
    // is refused.
    EXPECT_TRUE(panner.checkBusesLayoutSupported(layout(1, 8)));
    EXPECT_TRUE(panner.checkBusesLayoutSupported(layout(2, 8)));
    EXPECT_TRUE(panner.checkBusesLayoutSupported(layout(6, 8)));
    EXPECT_FALSE(panner.checkBusesLayoutSupported(layout(2, 2)));
    EXPECT_FALSE(panner.checkBusesLayoutSupported(layout(2, 9)));
}

//==============================================================================
// The listener's head turned 90 degrees to the right: a source in front is heard on the left.
const brisel::Quaternion headTurnedRight = brisel::Quaternion::aboutAxis(0.0, 0.0, 1.0, -juce::MathConstants<double>::halfPi);

// With a constant input of 1 on channel 0, each channel's last sample is that speaker's gain.
Gains settledGains(const juce::AudioBuffer<float>& block)
{
    Gains gains{};
    for (size_t k = 0; k < gains.size(); ++k)
        gains[k] = block.getSample(static_cast<int>(k), block.getNumSamples() - 1);
    return gains;
}

TEST_F(Panner3DTest, AHeadFollowingPannerHearsASourceInFrontOnTheLeftWhenTheHeadTurnsRight)
{
    state.positions = {{0.0, 1.0, 0.0}};
    state.setHeadOrientation(headTurnedRight);
    prepare(512, Panner3D::HeadTracking::followed);
    const auto turned = settledGains(settle());

    // Head cleared and tracking ignored: the reference is a plain source placed to the left at
    // (-1, 0, 0).
    state.setHeadOrientation(std::nullopt);
    state.positions = {{-1.0, 0.0, 0.0}};
    prepare(512);
    const auto placed = settledGains(settle());
    for (size_t k = 0; k < turned.size(); ++k)
        EXPECT_NEAR(turned[k], placed[k], 1e-6) << "speaker " << k;
}

// Speaker outputs ignore the head; a followed head with tracking off is no head at all.
TEST_F(Panner3DTest, AnIgnoredOrAbsentHeadLeavesThePanningExactlyAsItWas)
{
    state.positions = {{0.5, 1.5, -0.3}};
    prepare(512);
    const auto untracked = settle();

    // A head orientation is set, but the panner ignores it, so the output must match bit for bit.
    state.setHeadOrientation(headTurnedRight);
    prepare(512);
    const auto ignored = settle();
    state.setHeadOrientation(std::nullopt);
    // Following the head with no orientation published must also match exactly.
    prepare(512, Panner3D::HeadTracking::followed);
    const auto absent = settle();
    for (int channel = 0; channel < 8; ++channel)
        for (int i = 0; i < untracked.getNumSamples(); ++i)
        {
            ASSERT_EQ(ignored.getSample(channel, i), untracked.getSample(channel, i));
            ASSERT_EQ(absent.getSample(channel, i), untracked.getSample(channel, i));
        }
}

/** Samples until every cube channel has stopped changing, after a change made before the first block
    (constant input). */
int rampLength(const std::function<juce::AudioBuffer<float>()>& nextBlock)
{
    // Twelve blocks, 6144 samples with 512-sample blocks, are collected per channel, which covers
    // a 2400-sample ramp with room to spare.
    std::array<std::vector<float>, 8> channels;
    for (int block = 0; block < 12; ++block)
    {
        const auto output = nextBlock();
        for (size_t k = 0; k < channels.size(); ++k)
            channels[k].insert(channels[k].end(), output.getReadPointer(int(k)),
                               output.getReadPointer(int(k)) + output.getNumSamples());
    }
    size_t length = 0;
    for (const auto& samples : channels)
    {
        auto last = samples.size() - 1;
        // Walks back over the trailing run of samples equal to the last one. For a 2400-sample
        // ramp that run starts at index 2399, giving a length of 2400. A channel that never
        // changes gives 1.
        while (last > 0 && samples[last - 1] == samples.back())
            --last;
        length = std::max(length, last + 1);
    }
    return static_cast<int>(length);
}

// A turn of the head is heard within 20 ms; the group still moves in 50 ms, also while a head is tracked.
TEST_F(Panner3DTest, AHeadTurnRampsOverTwentyMillisecondsAndAGroupMoveOverFifty)
{
    state.positions = {{0.0, 1.0, 0.0}};
    state.setHeadOrientation(brisel::Quaternion{});
    prepare(512, Panner3D::HeadTracking::followed);
    settle();

    state.setHeadOrientation(headTurnedRight);
    // 960 samples are 20 ms at 48 kHz.
    EXPECT_EQ(rampLength([&] { return process(constantBlock(512, {1.0f})); }), 960);

    state.positions = {{1.0, 1.0, 0.0}};
    // A group move during head tracking still takes the full 2400-sample ramp.
    EXPECT_EQ(rampLength([&] { return process(constantBlock(512, {1.0f})); }), rampSamples);

    // A head turning every block keeps the short ramps, whatever the group does meanwhile.
    double angle = 0.0;
    // Small turns happen in at most the first five blocks, so with 20 ms ramps every channel
    // settles within five blocks plus 960 samples. A 50 ms ramp started at the fifth block would
    // run past that bound.
    const auto turnAndProcess = [&]
    {
        angle += 0.01;
        if (angle < 0.05)
            state.setHeadOrientation(brisel::Quaternion::aboutAxis(0.0, 0.0, 1.0, angle));
        return process(constantBlock(512, {1.0f}));
    };
    EXPECT_LE(rampLength(turnAndProcess), 5 * 512 + 960);
}

TEST_F(Panner3DTest, FollowingTheHeadAllocatesNothing)
{
    state.positions = {{1.0, -2.0, 0.5}, {-1.0, 0.0, 3.0}};
    prepare(512, Panner3D::HeadTracking::followed);
    int allocations = 0;
    for (int block = 0; block < 20; ++block)
    {
        // Every fifth block drops the head, so switching between tracked and untracked must also
        // allocate nothing. The axis (0, 0.6, 0.8) has unit length.
        state.setHeadOrientation(block % 5 == 4 ? std::nullopt
                                                : std::optional(brisel::Quaternion::aboutAxis(0.0, 0.6, 0.8, 0.1 * block)));
        auto buffer = constantBlock(512, {1.0f, 0.5f});
        allocations += brisel::test::countAllocations([&] { panner->processBlock(buffer, midi); });
    }
    EXPECT_EQ(allocations, 0);
}

} // namespace
