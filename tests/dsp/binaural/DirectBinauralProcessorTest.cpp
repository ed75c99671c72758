// The direct headphone renderer as a graph node: zero latency and full sound from the first block, no
// heap use while sources move, sources that circle, jump or pass through the listener without clicks or
// block-rate sidebands, the distance gain and shelf of each source, sources that add up, silence for
// sources without a position, recovery from bad samples, one shared measured set per rate, and a tracked
// head that turns the sources against it without clicks and leaves them as they were once switched off.
#include "dsp/binaural/DirectBinauralProcessor.h"
#include "LargestStep.h"
#include "dsp/SourcePositionState.h"
#include "dsp/convolution/RealFft.h"
#include "dsp/hrtf/HrtfSetCache.h"
#include "support/Angles.h"
#include "support/CountAllocations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <optional>

namespace
{
using brisel::DirectBinauralProcessor;
using brisel::test::largestStep;
using Vec = juce::Vector3D<double>;

constexpr double processorRate = 48000.0;
using vantortest::pi;

using PathFunction = std::function<std::vector<Vec>(double seconds)>;

struct Rig
{
    explicit Rig(int numSources = 1, int blockSize = 512) : block(blockSize), processor(state, numSources)
    {
        processor.setPlayConfigDetails(numSources, 2, processorRate, blockSize);
        processor.prepareToPlay(processorRate, blockSize);
    }

    /** Runs the input through in blocks; before each block the sources move to path(time of the block)
        and, when `head` is set, the listener's head turns to head(time of the block). */
    juce::AudioBuffer<float> render(const juce::AudioBuffer<float>& input, const PathFunction& path,
                                    int* allocations = nullptr)
    {
        juce::AudioBuffer<float> output(2, input.getNumSamples());
        juce::AudioBuffer<float> buffer(std::max(2, input.getNumChannels()), block);
        juce::MidiBuffer midi;
        for (int start = 0; start < input.getNumSamples(); start += block)
        {
            const auto length = std::min(block, input.getNumSamples() - start);
            state.setPositions(path(start / processorRate));
            if (head)
                state.setHeadOrientation(head(start / processorRate));
            buffer.setSize(buffer.getNumChannels(), length, false, false, true);
            buffer.clear();
            for (int c = 0; c < input.getNumChannels(); ++c)
                buffer.copyFrom(c, 0, input, c, start, length);
            const auto count = brisel::test::countAllocations([&] { processor.processBlock(buffer, midi); });
            if (allocations != nullptr)
                *allocations += count;
            for (int ear = 0; ear < 2; ++ear)
                output.copyFrom(ear, start, buffer, ear, 0, length);
        }
        return output;
    }

    int block;
    std::function<std::optional<brisel::Quaternion>(double seconds)> head;
    brisel::test::SourcePositionState state;
    DirectBinauralProcessor processor;
};

juce::AudioBuffer<float> sine(double frequency, double seconds, int channels = 1)
{
    juce::AudioBuffer<float> x(channels, int(seconds * processorRate));
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < x.getNumSamples(); ++n)
            x.setSample(c, n, float(0.5 * std::sin(2.0 * pi * frequency * n / processorRate)));
    return x;
}

/** White noise between -0.5 and 0.5, the same for the same seed. */
juce::AudioBuffer<float> noise(int seed, double seconds)
{
    juce::Random random(seed);
    juce::AudioBuffer<float> x(1, int(seconds * processorRate));
    for (int n = 0; n < x.getNumSamples(); ++n)
        x.setSample(0, n, random.nextFloat() - 0.5f);
    return x;
}

PathFunction still(Vec p)
{
    return [p](double) { return std::vector<Vec>{p}; };
}

Vec onCircle(double turns, double radius = 1.0)
{
    return {radius * std::sin(2.0 * pi * turns), radius * std::cos(2.0 * pi * turns), 0.0};
}

/** The largest step of the tone standing still anywhere along a path. */
float largestStandingStep(const std::vector<Vec>& placesOnThePath, int blockSize)
{
    float largest = 0.0f;
    for (const auto& place : placesOnThePath)
    {
        Rig rig(1, blockSize);
        largest = std::max(largest, largestStep(rig.render(sine(1000.0, 0.3), still(place)), 4800));
    }
    return largest;
}

TEST(DirectBinauralProcessor, IsAZeroLatencyNodeFromSourcesToTwoEars)
{
    Rig rig;
    EXPECT_EQ(rig.processor.getName(), "DirectBinauralProcessor");
    EXPECT_EQ(rig.processor.getLatencySamples(), 0);
    EXPECT_EQ(rig.processor.getTailLengthSeconds(), 0.0);

    for (const auto& [inputs, outputs, supported] :
         {std::tuple{1, 2, true}, std::tuple{2, 2, true}, std::tuple{24, 2, true}, std::tuple{25, 2, false},
          std::tuple{2, 1, false}, std::tuple{2, 8, false}})
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(juce::AudioChannelSet::discreteChannels(inputs));
        layout.outputBuses.add(juce::AudioChannelSet::discreteChannels(outputs));
        EXPECT_EQ(rig.processor.isBusesLayoutSupported(layout), supported)
            << inputs << " in, " << outputs << " out";
    }
}

TEST(DirectBinauralProcessor, TheFirstBlockCarriesTheSourceWhereItIs)
{
    // An impulse in front: both ears answer within the first block, alike, at the measured delay (well
    // under a millisecond), with no fade-in.
    Rig rig;
    juce::AudioBuffer<float> impulse(1, 512);
    impulse.clear();
    impulse.setSample(0, 0, 1.0f);
    const auto output = rig.render(impulse, still({0.0, 2.0, 0.0}));
    const auto peakSample = [&](int ear)
    {
        const auto* x = output.getReadPointer(ear);
        return int(std::max_element(x, x + 512, [](float a, float b) { return std::abs(a) < std::abs(b); }) -
                   x);
    };
    EXPECT_LT(peakSample(0), int(0.002 * processorRate));
    EXPECT_NEAR(peakSample(0), peakSample(1), 1);
    EXPECT_GT(output.getMagnitude(0, 0, 512), 0.1f);
}

class DirectBinauralMotion : public ::testing::TestWithParam<int>
{
};

TEST_P(DirectBinauralMotion, ACirclingSourceMakesNoClickAndNoBlockRateSidebands)
{
    const auto blockSize = GetParam();
    Rig rig(1, blockSize);
    int allocations = 0;
    const auto output = rig.render(
        sine(1000.0, 2.5), [](double t) { return std::vector<Vec>{onCircle(t)}; }, &allocations);
    EXPECT_EQ(allocations, 0);

    std::vector<Vec> places;
    for (int step = 0; step < 36; ++step)
        places.push_back(onCircle(step / 36.0));
    const auto standing = largestStandingStep(places, blockSize);
    const auto moving = largestStep(output, 4800);
    std::cout << "largest step circling " << moving << ", standing " << standing << "\n";
    EXPECT_LE(moving, 1.3f * standing);

    // The left ear's spectrum over two turns: nothing at the block rate around the tone.
    const int size = 1 << 17;
    brisel::RealFft fft(size);
    auto time = brisel::RealFft::allocateSamples(size);
    auto spectrum = brisel::RealFft::allocateSpectrum(fft.getNumBins());
    const int first = int(0.4 * processorRate), count = int(2.0 * processorRate);
    for (int n = 0; n < count; ++n)
    {
        // Blackman-Harris: side lobes below -92 dB.
        const auto x = 2.0 * pi * n / (count - 1);
        const auto w =
            0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        time[n] = float(w * output.getSample(0, first + n));
    }
    fft.forward(time.get(), spectrum.get());
    const auto levelNear = [&](double frequency, double halfWidth)
    {
        double largest = 0.0;
        for (auto k = int((frequency - halfWidth) * size / processorRate);
             k <= int((frequency + halfWidth) * size / processorRate); ++k)
            largest = std::max(largest, double(std::abs(spectrum[k])));
        return 20.0 * std::log10(largest);
    };
    const auto tone = levelNear(1000.0, 5.0);
    const auto blockRate = processorRate / blockSize;
    double highestSideband = -HUGE_VAL;
    for (int k = 1; k <= 3; ++k)
        for (const auto side : {-1.0, 1.0})
        {
            const auto frequency = 1000.0 + side * k * blockRate;
            if (frequency <= 100.0 || frequency >= 20000.0)
                continue;
            const auto sideband = levelNear(frequency, 5.0) - tone;
            highestSideband = std::max(highestSideband, sideband);
            EXPECT_LT(sideband, -60.0) << "at " << frequency << " Hz";
        }
    std::cout << "highest block-rate sideband " << highestSideband << " dB\n";
}

TEST_P(DirectBinauralMotion, ASourceJumpingBetweenTwoPlacesMakesNoClick)
{
    const auto blockSize = GetParam();
    const Vec left{-1.0, 0.5, 0.2}, right{1.2, -0.3, 0.0};
    Rig rig(1, blockSize);
    int allocations = 0;
    const auto output = rig.render(
        sine(1000.0, 2.0), [&](double t) { return std::vector<Vec>{int(t / 0.25) % 2 == 0 ? left : right}; },
        &allocations);
    EXPECT_EQ(allocations, 0);
    const auto moving = largestStep(output, 4800);
    const auto standing = largestStandingStep({left, right}, blockSize);
    std::cout << "largest step jumping " << moving << ", standing " << standing << "\n";
    EXPECT_LE(moving, 1.3f * standing);
}

TEST_P(DirectBinauralMotion, ASourcePassingThroughTheListenerMakesNoClick)
{
    const auto blockSize = GetParam();
    Rig rig(1, blockSize);
    const auto path = [](double t) { return Vec{-1.5 + 3.0 * t / 2.0, 0.0, 0.0}; };
    const auto output = rig.render(sine(1000.0, 2.0), [&](double t) { return std::vector<Vec>{path(t)}; });
    std::vector<Vec> places;
    for (int step = 0; step <= 30; ++step)
        places.push_back(path(2.0 * step / 30.0));
    const auto moving = largestStep(output, 4800);
    const auto standing = largestStandingStep(places, blockSize);
    std::cout << "largest step through the listener " << moving << ", standing " << standing << "\n";
    EXPECT_LE(moving, 1.3f * standing);
}

// A tracked head that jumps a quarter turn and back (a recentring) and is switched off and on again.
TEST_P(DirectBinauralMotion, AHeadJumpingAQuarterTurnMakesNoClick)
{
    const auto blockSize = GetParam();
    const auto turnedRight = brisel::Quaternion::aboutAxis(0.0, 0.0, 1.0, -pi / 2.0);
    const Vec front{0.0, 1.5, 0.0};
    Rig rig(1, blockSize);
    rig.head = [&](double t) -> std::optional<brisel::Quaternion>
    {
        const auto phase = int(t / 0.25) % 4;
        return phase == 3 ? std::nullopt : std::optional(phase == 1 ? turnedRight : brisel::Quaternion{});
    };
    int allocations = 0;
    const auto output = rig.render(sine(1000.0, 2.0), still(front), &allocations);
    EXPECT_EQ(allocations, 0);
    const auto moving = largestStep(output, 4800);
    const auto standing = largestStandingStep({front, {-1.5, 0.0, 0.0}}, blockSize);
    std::cout << "largest step with the head jumping " << moving << ", standing " << standing << "\n";
    EXPECT_LE(moving, 1.3f * standing);
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, DirectBinauralMotion, ::testing::Values(512, 64));

// The listener's head turned: each source is heard where an untracked source is placed at the direction
// the turned head has it in (to within a ten-thousandth: the turned position's rounding; a wrong turn
// differs by a tenth).
TEST(DirectBinauralProcessor, ATurnedHeadHearsASourceWhereTheHeadHasIt)
{
    const auto input = noise(5, 0.5);

    struct Case
    {
        const char* name;
        brisel::Quaternion head;
        Vec source, heardAt;
    };
    const auto quarter = pi / 2.0;
    for (const auto& [name, head, source, heardAt] :
         {Case{"yaw to the right", brisel::Quaternion::aboutAxis(0.0, 0.0, 1.0, -quarter), {0, 2, 0}, {-2, 0, 0}},
          Case{"yaw to the left", brisel::Quaternion::aboutAxis(0.0, 0.0, 1.0, quarter), {0, 2, 0}, {2, 0, 0}},
          Case{"looking up", brisel::Quaternion::aboutAxis(1.0, 0.0, 0.0, quarter / 2.0), {0, 2, 0},
               {0.0, std::sqrt(2.0), -std::sqrt(2.0)}},
          Case{"rolled", brisel::Quaternion::aboutAxis(0.0, 1.0, 0.0, quarter), {2, 0, 0}, {0, 0, 2}},
          Case{"no turn", brisel::Quaternion{}, {1, 1, 0.5}, {1, 1, 0.5}}})
    {
        Rig tracked, placed;
        tracked.state.setHeadOrientation(head);
        const auto turned = tracked.render(input, still(source));
        const auto reference = placed.render(input, still(heardAt));
        for (int ear = 0; ear < 2; ++ear)
            for (int n = 0; n < turned.getNumSamples(); ++n)
                ASSERT_NEAR(turned.getSample(ear, n), reference.getSample(ear, n), 1e-4f) << name << ", " << n;
    }
}

// Tracking switched off: once the scene has turned back, the output is exactly the untracked one.
TEST(DirectBinauralProcessor, AHeadSwitchedOffTurnsBackToExactlyTheUntrackedOutput)
{
    const auto input = noise(6, 1.0);
    const auto path = [](double t) { return std::vector<Vec>{onCircle(0.3 * t, 1.2)}; };

    Rig tracked, untracked;
    tracked.head = [](double t)
    {
        return t < 0.4 ? std::optional(brisel::Quaternion::aboutAxis(0.0, 0.6, 0.8, 2.0)) : std::nullopt;
    };
    const auto off = tracked.render(input, path);
    const auto never = untracked.render(input, path);
    float turnedApart = 0.0f; // while tracked, the head turned the sources
    for (int n = 0; n < int(0.3 * processorRate); ++n)
        turnedApart = std::max(turnedApart, std::abs(off.getSample(0, n) - never.getSample(0, n)));
    EXPECT_GT(turnedApart, 0.05f);
    for (int ear = 0; ear < 2; ++ear)
        for (int n = int(0.6 * processorRate); n < off.getNumSamples(); ++n)
            ASSERT_EQ(off.getSample(ear, n), never.getSample(ear, n)) << n;
}

TEST(DirectBinauralProcessor, AtTheListenerBothEarsHearTheSame)
{
    Rig rig;
    const auto output = rig.render(sine(700.0, 0.5), still({0.0, 0.0, 0.0}));
    EXPECT_GT(output.getMagnitude(0, 4800, 12000), 0.05f);
    for (int n = 4800; n < output.getNumSamples(); ++n)
        ASSERT_FLOAT_EQ(output.getSample(0, n), output.getSample(1, n)) << n;

    // From half a unit away on it is heard from its direction alone: the same as far away.
    Rig nearRig, farRig;
    const auto near = nearRig.render(sine(700.0, 0.3), still({-0.5, 0.0, 0.0}));
    const auto far = farRig.render(sine(700.0, 0.3), still({-2.5, 0.0, 0.0}));
    for (int ear = 0; ear < 2; ++ear)
        for (int n = 0; n < near.getNumSamples(); ++n)
            ASSERT_NEAR(near.getSample(ear, n), far.getSample(ear, n), 1e-6f) << n;
}

TEST(DirectBinauralProcessor, FollowsEachSourcesDistanceGainAndShelf)
{
    Rig plain, attenuated;
    auto& record = attenuated.state.distanceRecords()[0];
    record.gain = 0.5f;
    record.replaceCoefficients(
        juce::dsp::IIR::Coefficients<float>::makeHighShelf(processorRate, 4000.0, 1.0, 0.01f));

    const Vec place{0.7, 1.0, 0.0};
    for (const auto frequency : {200.0, 12000.0})
    {
        const auto reference = plain.render(sine(frequency, 0.3), still(place));
        const auto quieter = attenuated.render(sine(frequency, 0.3), still(place));
        const auto ratio = quieter.getRMSLevel(1, 4800, 9600) / reference.getRMSLevel(1, 4800, 9600);
        // The gain halves everything; the shelf (whose slope reaches a tenth of a decibel into the bass)
        // takes 40 dB more off the treble.
        EXPECT_NEAR(20.0 * std::log10(ratio), frequency < 1000.0 ? -6.02 : -46.0,
                    frequency < 1000.0 ? 0.25 : 1.5)
            << frequency << " Hz";
        plain.processor.reset();
        attenuated.processor.reset();
    }
}

TEST(DirectBinauralProcessor, SourcesAddUpAndASourceWithoutAPositionIsSilent)
{
    juce::Random random(8);
    juce::AudioBuffer<float> input(2, 24000);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < input.getNumSamples(); ++n)
            input.setSample(c, n, random.nextFloat() - 0.5f);
    juce::AudioBuffer<float> leftOnly(input), rightOnly(input);
    leftOnly.clear(1, 0, 24000);
    rightOnly.clear(0, 0, 24000);
    const std::vector<Vec> places{{-1.0, 1.0, 0.0}, {2.0, -0.5, 1.0}};
    const auto path = [&](double) { return places; };

    Rig both(2), first(2), second(2);
    const auto sum = both.render(input, path);
    const auto a = first.render(leftOnly, path);
    const auto b = second.render(rightOnly, path);
    for (int ear = 0; ear < 2; ++ear)
        for (int n = 0; n < sum.getNumSamples(); ++n)
            ASSERT_NEAR(sum.getSample(ear, n), a.getSample(ear, n) + b.getSample(ear, n), 1e-5f) << n;

    // Only one position published: the second channel is not heard.
    Rig onePlace(2);
    const auto heard = onePlace.render(input, [&](double) { return std::vector<Vec>{places[0]}; });
    for (int ear = 0; ear < 2; ++ear)
        for (int n = 0; n < heard.getNumSamples(); ++n)
            ASSERT_NEAR(heard.getSample(ear, n), a.getSample(ear, n), 1e-6f) << n;
}

TEST(DirectBinauralProcessor, RecoversFromSamplesThatAreNotNumbers)
{
    Rig rig;
    auto input = sine(500.0, 1.0);
    input.setSample(0, 1000, NAN);
    input.setSample(0, 1001, INFINITY);
    const auto output = rig.render(input, still({1.0, 1.0, 0.0}));
    // The bad samples pass through the convolution's memory (under 0.2 s), then the sound is back.
    for (int ear = 0; ear < 2; ++ear)
        for (int n = int(0.3 * processorRate); n < output.getNumSamples(); ++n)
            ASSERT_TRUE(std::isfinite(output.getSample(ear, n))) << n;
    EXPECT_GT(output.getMagnitude(0, int(0.5 * processorRate), 4800), 0.01f);
}

TEST(DirectBinauralProcessor, RendersTheSameEveryTime)
{
    const auto input = noise(2, 1.0);
    const auto path = [](double t) { return std::vector<Vec>{onCircle(0.7 * t, 1.3)}; };
    Rig one, other;
    const auto a = one.render(input, path);
    one.processor.reset();
    const auto again = one.render(input, path);
    const auto b = other.render(input, path);
    for (int ear = 0; ear < 2; ++ear)
        for (int n = 0; n < a.getNumSamples(); ++n)
        {
            ASSERT_EQ(a.getSample(ear, n), b.getSample(ear, n)) << n;
            ASSERT_EQ(a.getSample(ear, n), again.getSample(ear, n)) << n;
        }
}

TEST(DirectBinauralProcessor, AllInstancesAtOneRateShareOneMeasuredSet)
{
    Rig a, b;
    ASSERT_NE(a.processor.getHrtfSet(), nullptr);
    EXPECT_EQ(a.processor.getHrtfSet(), b.processor.getHrtfSet());
    EXPECT_EQ(a.processor.getHrtfSet(), brisel::hrtfsetcache::getBuiltIn(processorRate).get());
    EXPECT_NE(a.processor.getHrtfSet(), brisel::hrtfsetcache::getBuiltIn(96000.0).get());

    const auto shared = a.processor.getHrtfSet()->getMemoryBytes();
    const auto own = a.processor.getWorkingMemoryBytes();
    std::cout << "shared set at 48 kHz: " << shared / 1024 << " KiB; one renderer's own: " << own / 1024
              << " KiB\n";
    // 710 directions, two ears, about 600 samples each: a few MiB once, a little per instance.
    EXPECT_GT(shared, 710u * 2u * 500u * sizeof(float));
    EXPECT_LT(shared, 8u << 20);
    EXPECT_LT(own, shared);
}

} // namespace
