// The scene rotator: first-order block from yaw, pitch and roll, higher degrees by recursion, W untouched.
#include "dsp/ambisonics/AmbisonicSceneRotator.h"
#include "dsp/ambisonics/SHEval.h"
#include "shared/ParameterIds.h"
#include "state/RotationMatrixManager.h"

#include "dsp/FakeProcessorState.h"
#include "support/Angles.h"
#include "support/CountAllocations.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>

namespace
{
using brisel::AmbisonicSceneRotator;
using brisel::SpeakerLayout;
using brisel::test::FakeProcessorState;
namespace ParameterIds = brisel::ParameterIds;

using vantortest::pi;
// Third order: (3 + 1)² = 16 ACN channels, also used as the sample count of the matrix probes.
constexpr int channels = 16;

struct Angles
{
    float yaw, pitch, roll;
};

/** DirectionArray as (left, up, front), the axes of ACN 1, 2, 3. */
using DirectionArray = std::array<double, 3>;

/** Orthonormal third-order harmonics of a (left, up, front) direction, through the system's evaluator
    (scene x right, y front, z up, passed as (-y, x, z)). */
std::array<double, channels> harmonics(const DirectionArray& d)
{
    // Maps (left, up, front) to scene x right, y front, z up. Front (0, 0, 1) gives x = 0, y = 1,
    // z = 0, so the evaluator gets (-1, 0, 0).
    const double x = -d[0], y = d[2], z = d[1];
    return brisel::constexprsheval::SHEval<3, false>{}(-y, x, z);
}

/** The intended rotation, in double precision with exact sines: roll · pitch · yaw on (left, up, front). */
DirectionArray rotate(const Angles& a, DirectionArray d)
{
    // Each angle turns one plane of (left, up, front) and leaves the third axis alone, in this
    // order: yaw (left-front), then pitch (up-front), then roll (left-up). With a yaw of a quarter
    // turn, front (0, 0, 1) becomes (-1, 0, 0), the right.
    const double cy = std::cos(a.yaw), sy = std::sin(a.yaw);
    const double cp = std::cos(a.pitch), sp = std::sin(a.pitch);
    const double cr = std::cos(a.roll), sr = std::sin(a.roll);
    d = {cy * d[0] - sy * d[2], d[1], sy * d[0] + cy * d[2]};
    d = {d[0], cp * d[1] + sp * d[2], -sp * d[1] + cp * d[2]};
    return {cr * d[0] - sr * d[1], sr * d[0] + cr * d[1], d[2]};
}

class RotatorFixture
{
public:
    // The block size defaults to 16, so measureMatrix's 16-sample probe runs as one block. The
    // layouts are stored in the state before the rotator is built from it.
    explicit RotatorFixture(SpeakerLayout::ID layout = SpeakerLayout::ambisonic3rd, int blockSize = channels)
    {
        state.setLayouts(layout, layout);
        rotator = std::make_unique<AmbisonicSceneRotator>(state);
        // Input and output use the same discrete channel count; for ambisonic3rd that is the 16
        // the probes below assume.
        const auto set = juce::AudioChannelSet::discreteChannels(SpeakerLayout::getNumChannels(layout));
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add(set);
        buses.outputBuses.add(set);
        EXPECT_TRUE(rotator->setBusesLayout(buses));
        rotator->prepareToPlay(48000.0, blockSize);
    }

    // Only the parameter values change; the tests expect the next processBlock to rotate by them.
    void setAngles(const Angles& a)
    {
        state.set(ParameterIds::panner3DYaw, a.yaw);
        state.set(ParameterIds::panner3DPitch, a.pitch);
        state.set(ParameterIds::panner3DRoll, a.roll);
    }

    void process(juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        rotator->processBlock(buffer, midi);
    }

    /** The matrix the rotator applies, read back from unit impulses: sample c carries input channel c. */
    std::array<std::array<float, channels>, channels> measureMatrix()
    {
        // Impulse c sits at sample c of channel c, so output sample c of row r is matrix entry (r,
        // c). This relies on the same matrix acting on every sample of the block.
        juce::AudioBuffer<float> buffer(channels, channels);
        buffer.clear();
        for (int c = 0; c < channels; ++c)
            buffer.setSample(c, c, 1.0f);
        process(buffer);
        std::array<std::array<float, channels>, channels> matrix{};
        for (int row = 0; row < channels; ++row)
            for (int column = 0; column < channels; ++column)
                matrix[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                    buffer.getSample(row, column);
        return matrix;
    }

    /** One sample per input vector: the rotated harmonics of each. */
    std::array<float, channels> processVector(const std::array<double, channels>& input)
    {
        // Only sample 0 carries the vector; the other 15 stay zero.
        juce::AudioBuffer<float> buffer(channels, channels);
        buffer.clear();
        for (int c = 0; c < channels; ++c)
            buffer.setSample(c, 0, static_cast<float>(input[static_cast<std::size_t>(c)]));
        process(buffer);
        std::array<float, channels> out{};
        for (int c = 0; c < channels; ++c)
            out[static_cast<std::size_t>(c)] = buffer.getSample(c, 0);
        return out;
    }

    FakeProcessorState state;
    std::unique_ptr<AmbisonicSceneRotator> rotator;
};

std::vector<Angles> randomAngles(int count, unsigned seed)
{
    // Fixed seeds keep every random case repeatable; angles cover (-π, π) for each axis.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> angle(-3.1415927f, 3.1415927f);
    std::vector<Angles> result;
    for (int i = 0; i < count; ++i)
        result.push_back({angle(random), angle(random), angle(random)});
    return result;
}

TEST(AmbisonicSceneRotator, ZeroAnglesPassTheSceneUnchanged)
{
    RotatorFixture fixture;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    juce::AudioBuffer<float> buffer(channels, 64);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < 64; ++i)
            buffer.setSample(c, i, sample(random));
    // A copy of the input, because zero angles must give the input back bit for bit, not just
    // nearly.
    juce::AudioBuffer<float> original(buffer);
    fixture.process(buffer);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(buffer.getSample(c, i), original.getSample(c, i)) << "channel " << c;
}

TEST(AmbisonicSceneRotator, AnglesTurnTheFirstOrderAxesTheDocumentedWay)
{
    // ACN 1, 2, 3 = Y (left), Z (up), X (front).
    const float quarter = static_cast<float>(pi / 2);
    struct Case
    {
        const char* what;
        Angles angles;
        std::array<double, 3> input, expected;
    };
    // Vectors are (Y, Z, X) = (left, up, front). For "yaw acts before pitch", yaw takes left (1,
    // 0, 0) to front (0, 0, 1), and the pitch then lifts front to up (0, 1, 0); pitch first would
    // leave left unchanged before yaw.
    const Case cases[] = {
        {"positive yaw turns the front to the right", {quarter, 0, 0}, {0, 0, 1}, {-1, 0, 0}},
        {"negative yaw turns the front to the left", {-quarter, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {"positive pitch lifts the front", {0, quarter, 0}, {0, 0, 1}, {0, 1, 0}},
        {"positive roll lifts the left", {0, 0, quarter}, {1, 0, 0}, {0, 1, 0}},
        {"yaw acts before pitch", {quarter, quarter, 0}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto layout : {SpeakerLayout::ambisonic1st, SpeakerLayout::ambisonic3rd})
        for (const auto& c : cases)
        {
            RotatorFixture fixture(layout);
            fixture.setAngles(c.angles);
            std::array<double, channels> in{};
            // W is set to 0.5 and must come out exactly 0.5 in both layouts.
            in[0] = 0.5;
            std::copy(c.input.begin(), c.input.end(), in.begin() + 1);
            const auto out = fixture.processVector(in);
            EXPECT_EQ(out[0], 0.5f) << c.what;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(out[static_cast<std::size_t>(k + 1)], c.expected[static_cast<std::size_t>(k)],
                            1e-4)
                    << c.what << ", ACN " << k + 1 << ", layout " << layout;
        }
}

TEST(AmbisonicSceneRotator, BlocksAreOrthogonalAndNeverMixDegrees)
{
    RotatorFixture fixture;
    for (const auto& angles : randomAngles(20, 9))
    {
        fixture.setAngles(angles);
        const auto m = fixture.measureMatrix();
        // Degree l owns ACN l² to (l + 1)² - 1, so floor(√acn) gives it; ACN 8 gives √8 ≈ 2.83, so
        // 2, and ACN 9 gives 3.
        const auto degreeOf = [](int acn) { return static_cast<int>(std::sqrt(double(acn))); };
        for (int a = 0; a < channels; ++a)
            for (int b = 0; b < channels; ++b)
            {
                const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
                if (degreeOf(a) != degreeOf(b))
                {
                    // Rotation never moves energy between degrees, so these entries must be
                    // exactly zero, not just small.
                    ASSERT_EQ(m[ua][ub], 0.0f) << "cross-degree entry " << a << ", " << b;
                    continue;
                }
                // Dot product of rows a and b: 1 for the same row and 0 for two rows of one
                // degree, which makes each degree block orthogonal.
                double rowProduct = 0.0;
                for (int k = 0; k < channels; ++k)
                    rowProduct +=
                        double(m[ua][static_cast<std::size_t>(k)]) * m[ub][static_cast<std::size_t>(k)];
                // The sines and cosines are rational approximations: unit length only to about 1e-4.
                ASSERT_NEAR(rowProduct, a == b ? 1.0 : 0.0, 1e-3)
                    << "rows " << a << ", " << b << " at yaw " << angles.yaw << " pitch " << angles.pitch
                    << " roll " << angles.roll;
            }
        EXPECT_EQ(m[0][0], 1.0f) << "W passes unchanged";
    }
}

TEST(AmbisonicSceneRotator, ThirdOrderPlaneWaveStaysThePlaneWaveOfTheRotatedDirection)
{
    RotatorFixture fixture;
    std::mt19937 random(17);
    std::normal_distribution<double> gauss;
    for (const auto& angles : randomAngles(50, 21))
    {
        fixture.setAngles(angles);
        for (int i = 0; i < 4; ++i)
        {
            // A normalised Gaussian triple gives a uniformly spread direction.
            DirectionArray d{gauss(random), gauss(random), gauss(random)};
            const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            for (auto& component : d)
                component /= length;

            // Harmonics of d go in; the harmonics of d turned by the double-precision reference
            // must come out, which checks degrees 2 and 3 as well as 1.
            const auto out = fixture.processVector(harmonics(d));
            const auto expected = harmonics(rotate(angles, d));
            for (int k = 0; k < channels; ++k)
                ASSERT_NEAR(out[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k)], 3e-4)
                    << "ACN " << k << " at yaw " << angles.yaw << " pitch " << angles.pitch << " roll "
                    << angles.roll;
        }
    }
}

TEST(AmbisonicSceneRotator, FirstOrderLayoutAppliesTheSameFirstOrderBlock)
{
    RotatorFixture fixture(SpeakerLayout::ambisonic1st);
    fixture.setAngles({0.3f, -0.7f, 1.1f});
    // Four impulses on the first-order layout, read as a 4×4 matrix as measureMatrix does; it must
    // equal, bit for bit, the top-left block of the third-order matrix for the same angles.
    juce::AudioBuffer<float> buffer(4, channels);
    buffer.clear();
    for (int c = 0; c < 4; ++c)
        buffer.setSample(c, c, 1.0f);
    fixture.process(buffer);

    RotatorFixture third;
    third.setAngles({0.3f, -0.7f, 1.1f});
    const auto m = third.measureMatrix();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(buffer.getSample(row, column),
                      m[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
}

// The matrix changes in one step at the block boundary. This records the size of that step for a
// 10-degree yaw jump on a steady third-order plane wave. By the addition theorem the step vector has
// the same length for every direction that moves by 10 degrees: 0.378, a third (-9.5 dB) of the plane
// wave's own length sqrt(16 / 4 pi) = 1.128; the largest single channel (a third-order one) steps by
// 0.26, almost the level of W (0.282).
TEST(AmbisonicSceneRotator, TenDegreeJumpStepsTheOutputAtTheBlockBoundary)
{
    constexpr int blockSize = 64;
    RotatorFixture fixture(SpeakerLayout::ambisonic3rd, blockSize);
    // Front-left in (left, up, front), unit length.
    const DirectionArray frontLeft{std::sqrt(0.5), 0.0, std::sqrt(0.5)};
    const auto wave = harmonics(frontLeft);
    // Every channel holds its plane-wave value for the whole block, so any change comes only from
    // the rotation.
    const auto steadyBlock = [&]
    {
        juce::AudioBuffer<float> buffer(channels, blockSize);
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(c),
                                              float(wave[static_cast<std::size_t>(c)]), blockSize);
        fixture.process(buffer);
        return buffer;
    };

    const auto before = steadyBlock();
    const double jumpAngle = 10.0 * pi / 180.0;
    fixture.setAngles({static_cast<float>(jumpAngle), 0.0f, 0.0f});
    const auto after = steadyBlock();

    double largestStep = 0.0, stepEnergy = 0.0;
    for (int c = 0; c < channels; ++c)
    {
        // Bitwise equal first and last samples: the new matrix applies from the block's first
        // sample, with no ramp.
        EXPECT_EQ(after.getSample(c, 0), after.getSample(c, blockSize - 1)) << "constant within the block";
        // Step across the boundary: first sample after the jump minus the last sample before it.
        const double step = double(after.getSample(c, 0)) - before.getSample(c, blockSize - 1);
        largestStep = std::max(largestStep, std::abs(step));
        stepEnergy += step * step;
    }

    // |Y(d') - Y(d)|^2 = sum over l of 2 (2l + 1) / (4 pi) (1 - P_l(cos angle)).
    const double c = std::cos(jumpAngle);
    // Legendre polynomials P0 to P3 at cos 10°; P0 = 1, so degree 0 (W) adds nothing.
    const double legendre[] = {1.0, c, (3 * c * c - 1) / 2, (5 * c * c * c - 3 * c) / 2};
    double expectedEnergy = 0.0;
    for (int l = 0; l <= 3; ++l)
        expectedEnergy += 2.0 * (2 * l + 1) / (4 * pi) * (1.0 - legendre[l]);
    EXPECT_NEAR(std::sqrt(stepEnergy), std::sqrt(expectedEnergy), 1e-3);
    EXPECT_NEAR(std::sqrt(stepEnergy), 0.378, 1e-3);
    EXPECT_NEAR(std::sqrt(stepEnergy) / std::sqrt(16.0 / (4 * pi)), 0.335, 1e-3);
    EXPECT_NEAR(largestStep, 0.2645, 1e-3);
}

template <std::size_t N>
struct ReferenceBlocks
{
    // Angles are kept as exact float bits, so setAngles gets the same values each time.
    std::uint32_t yaw, pitch, roll; // float bit patterns
    std::array<std::uint32_t, N> entries;
};

#include "AmbisonicSceneRotatorReference.inc"

float fromBits(std::uint32_t bits)
{
    float value;
    // memcpy reads the bits as a float without breaking aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Entries are stored degree by degree, skipping W: each degree l adds its (2l + 1)² block, row by
// row. So N = 9 covers degree 1 only, and 9 + 25 + 49 = 83 covers degrees 1 to 3.
template <std::size_t N>
void expectBitIdenticalBlocks(const ReferenceBlocks<N>* begin, const ReferenceBlocks<N>* end)
{
    RotatorFixture fixture;
    for (const auto* reference = begin; reference != end; ++reference)
    {
        const Angles angles{fromBits(reference->yaw), fromBits(reference->pitch), fromBits(reference->roll)};
        fixture.setAngles(angles);
        const auto m = fixture.measureMatrix();
        std::size_t k = 0;
        for (std::size_t l = 1; k < N; ++l)
            for (std::size_t row = l * l; row < (l + 1) * (l + 1); ++row)
                for (std::size_t column = l * l; column < (l + 1) * (l + 1); ++column, ++k)
                {
                    std::uint32_t bits;
                    // Bits are compared, not floats, so even a change of sign on a zero or a
                    // last-bit rounding difference fails.
                    std::memcpy(&bits, &m[row][column], sizeof bits);
                    ASSERT_EQ(bits, reference->entries[k])
                        << "ACN " << row << ", " << column << " at yaw " << angles.yaw << " pitch "
                        << angles.pitch << " roll " << angles.roll;
                }
    }
}

// Sessions keep the sound they were mixed with: the rotation blocks stay the same to the last bit.
TEST(AmbisonicSceneRotator, BlocksAreBitIdenticalToTheEarlierRotator)
{
    // One table checks first-order blocks, the other every degree.
    expectBitIdenticalBlocks(std::begin(firstOrderReference), std::end(firstOrderReference));
    expectBitIdenticalBlocks(std::begin(allDegreesReference), std::end(allDegreesReference));
}

TEST(AmbisonicSceneRotator, AcceptsOrdersOneToThreeOnly)
{
    FakeProcessorState state;
    AmbisonicSceneRotator rotator(state);
    const auto layout = [](int in, int out)
    {
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add(juce::AudioChannelSet::discreteChannels(in));
        buses.outputBuses.add(juce::AudioChannelSet::discreteChannels(out));
        return buses;
    };
    // Input sets of 4, 9 and 16 channels are accepted, and 16 in may feed 4 out. 25 inputs, a
    // 2-channel output and a mono bus are rejected.
    EXPECT_TRUE(rotator.checkBusesLayoutSupported(layout(4, 4)));
    EXPECT_TRUE(rotator.checkBusesLayoutSupported(layout(9, 9)));
    EXPECT_TRUE(rotator.checkBusesLayoutSupported(layout(16, 4)));
    EXPECT_FALSE(rotator.checkBusesLayoutSupported(layout(25, 25)));
    EXPECT_FALSE(rotator.checkBusesLayoutSupported(layout(16, 2)));
    EXPECT_FALSE(rotator.checkBusesLayoutSupported(layout(1, 1)));
}

TEST(AmbisonicSceneRotator, ProcessBlockDoesNotAllocateEvenWhenTheMatrixChanges)
{
    // A 256-sample block; three runs: the first after prepare, one right after new angles, one
    // with no change.
    RotatorFixture fixture(SpeakerLayout::ambisonic3rd, 256);
    juce::AudioBuffer<float> buffer(channels, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    const auto run = [&] { fixture.rotator->processBlock(buffer, midi); };
    EXPECT_EQ(brisel::test::countAllocations(run), 0) << "first block builds the matrix";
    fixture.setAngles({0.5f, 0.25f, -1.0f});
    EXPECT_EQ(brisel::test::countAllocations(run), 0) << "rebuild after a change";
    EXPECT_EQ(brisel::test::countAllocations(run), 0);
}

//======================================================================================================
// The scene rotator and the group rotation of source positions read the same three angles. For the same
// angles the sound field turns by the mirror image (left for right) of the inverse group rotation: yaw
// and roll move a plane wave where they move a source, pitch moves it the other way.

/** The group rotation applied to a scene direction (x right, y front, z up). */
juce::Vector3D<double> turnSource(const juce::dsp::Matrix<double>& m, const juce::Vector3D<double>& v)
{
    // Plain matrix times vector: the group rotation moving a source at v.
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

/** Where the scene rotator sends a plane wave from v: the group rotation transposed, x mirrored. */
juce::Vector3D<double> turnPlaneWave(const juce::dsp::Matrix<double>& m, const juce::Vector3D<double>& v)
{
    // Mirrors x, multiplies by the transpose (the inverse of a rotation matrix), then mirrors x
    // back.
    const juce::Vector3D<double> mirrored{-v.x, v.y, v.z};
    const juce::Vector3D<double> turned{m(0, 0) * mirrored.x + m(1, 0) * mirrored.y + m(2, 0) * mirrored.z,
                                        m(0, 1) * mirrored.x + m(1, 1) * mirrored.y + m(2, 1) * mirrored.z,
                                        m(0, 2) * mirrored.x + m(1, 2) * mirrored.y + m(2, 2) * mirrored.z};
    return {-turned.x, turned.y, turned.z};
}

DirectionArray leftUpFront(const juce::Vector3D<double>& v)
{
    // Inverse of the mapping in harmonics: scene (x right, y front, z up) to (left = -x, up = z,
    // front = y).
    return {-v.x, v.z, v.y};
}

juce::dsp::Matrix<double> groupRotation(const Angles& angles)
{
    // A fresh state holding just the three angles, so the group rotation depends on nothing else.
    FakeProcessorState state;
    state.set(ParameterIds::panner3DYaw, angles.yaw);
    state.set(ParameterIds::panner3DPitch, angles.pitch);
    state.set(ParameterIds::panner3DRoll, angles.roll);
    return brisel::RotationMatrixManager(state).getRotationMatrix();
}

void expectPlaneWaveFrom(const std::array<float, channels>& out, const juce::Vector3D<double>& direction)
{
    // The output must be the plane wave arriving from direction, to within the rotator's float
    // tolerance.
    const auto expected = harmonics(leftUpFront(direction));
    for (int k = 0; k < channels; ++k)
        ASSERT_NEAR(out[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k)], 3e-4)
            << "ACN " << k;
}

TEST(AmbisonicSceneRotator, YawAndRollTurnAPlaneWaveAsTheGroupRotationTurnsASourcePitchTheOtherWay)
{
    const float a = 0.9f;
    const struct
    {
        Angles angles;
        // Equal for yaw and roll; the pitch case needs the opposite sign.
        Angles sourceAngles; // the group rotation that moves a source where the plane wave goes
    } cases[] = {
        {{a, 0.0f, 0.0f}, {a, 0.0f, 0.0f}},
        {{0.0f, 0.0f, a}, {0.0f, 0.0f, a}},
        {{0.0f, a, 0.0f}, {0.0f, -a, 0.0f}},
    };
    // Front, right, and an off-axis unit vector (0.48² + 0.6² + 0.64² = 1).
    const juce::Vector3D<double> directions[] = {{0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}, {0.48, 0.6, 0.64}};

    RotatorFixture fixture;
    for (const auto& c : cases)
    {
        fixture.setAngles(c.angles);
        const auto m = groupRotation(c.sourceAngles);
        for (const auto& d : directions)
        {
            SCOPED_TRACE(juce::String(c.angles.yaw) + " " + juce::String(c.angles.pitch) + " " +
                         juce::String(c.angles.roll) + " from " + juce::String(d.x) + " " +
                         juce::String(d.y));
            expectPlaneWaveFrom(fixture.processVector(harmonics(leftUpFront(d))), turnSource(m, d));
        }
    }
}

TEST(AmbisonicSceneRotator, PlaneWaveTurnsByTheMirroredInverseOfTheGroupRotationForAnyAngles)
{
    RotatorFixture fixture;
    std::mt19937 random(29);
    std::normal_distribution<double> gauss;
    for (const auto& angles : randomAngles(30, 31))
    {
        SCOPED_TRACE(juce::String(angles.yaw) + " " + juce::String(angles.pitch) + " " +
                     juce::String(angles.roll));
        fixture.setAngles(angles);
        const auto m = groupRotation(angles);
        // Arbitrary directions and angles, where the single-axis cases above can't hide an error
        // in the order of the axes.
        const auto d = juce::Vector3D<double>{gauss(random), gauss(random), gauss(random)}.normalised();
        expectPlaneWaveFrom(fixture.processVector(harmonics(leftUpFront(d))), turnPlaneWave(m, d));
    }
}

// The exact tie, both rotations as built: the rotator set to (-yaw, pitch, -roll) undoes the group rotation
// for (yaw, pitch, roll). A plane wave from where the group rotation moved a source comes back from where
// the source started.
TEST(AmbisonicSceneRotator, WithYawAndRollNegatedUndoesTheGroupRotationOfASource)
{
    // Adds the edges ±π and ±π/2 and zero to the random angles, where sign or wrap-around errors
    // would show.
    const float halfTurn = static_cast<float>(pi), quarter = static_cast<float>(pi / 2);
    auto anglesToTry = randomAngles(40, 41);
    anglesToTry.insert(anglesToTry.end(), {{halfTurn, quarter, -halfTurn},
                                           {-halfTurn, -quarter, halfTurn},
                                           {quarter, -halfTurn, quarter},
                                           {0.0f, 0.0f, 0.0f}});
    RotatorFixture fixture;
    std::mt19937 random(43);
    std::normal_distribution<double> gauss;
    for (const auto& angles : anglesToTry)
    {
        SCOPED_TRACE(juce::String(angles.yaw) + " " + juce::String(angles.pitch) + " " +
                     juce::String(angles.roll));
        // The rotator gets yaw and roll negated and pitch as is; a source moved by the group
        // rotation must come back where it started.
        fixture.setAngles({-angles.yaw, angles.pitch, -angles.roll});
        const auto m = groupRotation(angles);
        for (int i = 0; i < 3; ++i)
        {
            const auto start =
                juce::Vector3D<double>{gauss(random), gauss(random), gauss(random)}.normalised();
            expectPlaneWaveFrom(fixture.processVector(harmonics(leftUpFront(turnSource(m, start)))), start);
        }
    }
}

} // namespace
