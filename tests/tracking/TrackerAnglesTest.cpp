// A tracker's angles and quaternions as head orientations: each axis turns the scene the way the
// trackers' convention says, the three together turn it as the group rotation turned the other way
// round in yaw, a quaternion and its angles agree, and angles far beyond a turn read modulo 360.
#include "tracking/TrackerAngles.h"
#include "dsp/ambisonics/RotationMatrices.h"
#include "support/TrackerQuaternion.h"

#include <juce_opengl/juce_opengl.h> // juce::Vector3D

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using brisel::Quaternion;
using brisel::tracker::YawPitchRoll;
using Vector = juce::Vector3D<double>;

/** Where the head orientation puts a source that is at p while the head looks ahead. */
Vector seenFromHead(const Quaternion& head, const Vector& p)
{
    return brisel::rotated(head.conjugate().toMatrix(), p);
}

void expectNear(const Vector& actual, const Vector& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct AxisCase
{
    YawPitchRoll angles;
    Vector source;
    Vector expected;
};

TEST(TrackerAngles, EachAxisTurnsTheSceneAsTheConventionSays)
{
    const Vector front{0, 1, 0}, left{-1, 0, 0}, right{1, 0, 0}, up{0, 0, 1}, down{0, 0, -1};
    const AxisCase cases[] = {
        {{90, 0, 0}, front, left}, // the head turned right: what was ahead is on the left
        {{-90, 0, 0}, front, right},
        {{0, 90, 0}, front, down}, // pitch turns the front down
        {{0, 0, 90}, left, up},    // roll lifts the left side
        {{0, 0, -90}, left, down},
        {{90, 0, 0}, up, up},
        {{0, 90, 0}, right, right},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.angles.yaw << " " << c.angles.pitch << " " << c.angles.roll);
        expectNear(seenFromHead(brisel::tracker::headOrientationFromAngles(c.angles), c.source), c.expected);
    }
}

// The group rotation (roll first, then pitch, then yaw; a positive yaw to the right) is an independent
// closed form: the tracker's angles turn the scene as the group turned by (-yaw, pitch, roll).
TEST(TrackerAngles, TurnTheSceneAsTheGroupRotationWithYawTheOtherWay)
{
    const YawPitchRoll cases[] = {{30, 0, 0}, {0, 40, 0}, {0, 0, -50}, {30, 20, 10}, {-135, 60, 170}, {10, -89, 45}};
    for (const auto& angles : cases)
    {
        SCOPED_TRACE(testing::Message() << angles.yaw << " " << angles.pitch << " " << angles.roll);
        const auto group = brisel::rotationmatrix::yawPitchRoll(
            static_cast<float>(juce::degreesToRadians(-angles.yaw)),
            static_cast<float>(juce::degreesToRadians(angles.pitch)),
            static_cast<float>(juce::degreesToRadians(angles.roll)));
        const auto head = brisel::tracker::headOrientationFromAngles(angles);
        for (const auto& p : {Vector{1, 0, 0}, Vector{0, 1, 0}, Vector{0, 0, 1}, Vector{0.3, -2, 1.1}})
        {
            const Vector expected{group[0] * p.x + group[1] * p.y + group[2] * p.z,
                                  group[3] * p.x + group[4] * p.y + group[5] * p.z,
                                  group[6] * p.x + group[7] * p.y + group[8] * p.z};
            expectNear(seenFromHead(head, p), expected, 1e-6);
        }
    }
}

TEST(TrackerAngles, AQuaternionAndItsAnglesGiveOneOrientationAndTheAnglesBack)
{
    const YawPitchRoll cases[] = {{0, 0, 0}, {90, 0, 0}, {30, 20, 10}, {-135, 60, 170}, {179, -45, -120}};
    for (const auto& angles : cases)
    {
        SCOPED_TRACE(testing::Message() << angles.yaw << " " << angles.pitch << " " << angles.roll);
        const auto q = vantortest::trackerQuaternion(angles.yaw, angles.pitch, angles.roll);
        // Any length: the receiver normalises.
        const auto fromQuaternion =
            brisel::tracker::headOrientationFromQuaternion(3 * q[0], 3 * q[1], 3 * q[2], 3 * q[3]);
        ASSERT_TRUE(fromQuaternion.has_value());
        const auto fromAngles = brisel::tracker::headOrientationFromAngles(angles);
        for (const auto& p : {Vector{1, 0, 0}, Vector{0, 1, 0}, Vector{0, 0, 1}})
            expectNear(seenFromHead(*fromQuaternion, p), seenFromHead(fromAngles, p), 1e-6); // sent as floats

        const auto back = brisel::tracker::anglesOfHeadOrientation(fromAngles);
        EXPECT_NEAR(back.yaw, angles.yaw, 1e-9);
        EXPECT_NEAR(back.pitch, angles.pitch, 1e-9);
        EXPECT_NEAR(back.roll, angles.roll, 1e-9);
    }
}

TEST(TrackerAngles, QuaternionsWithNoDirectionAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(brisel::tracker::headOrientationFromQuaternion(0, 0, 0, 0).has_value());
    EXPECT_FALSE(brisel::tracker::headOrientationFromQuaternion(1e-9, 0, 0, 0).has_value());
    EXPECT_FALSE(brisel::tracker::headOrientationFromQuaternion(nan, 0, 0, 0).has_value());
    EXPECT_FALSE(brisel::tracker::headOrientationFromQuaternion(1, inf, 0, 0).has_value());
    EXPECT_TRUE(brisel::tracker::headOrientationFromQuaternion(1e-3, 0, 0, 0).has_value());
}

TEST(TrackerAngles, AnglesBeyondATurnReadModuloThreeSixty)
{
    const auto expected = seenFromHead(brisel::tracker::headOrientationFromAngles({90, 30, -20}), {0.2, 1, 0.5});
    for (const double turns : {1.0, -1.0, 1000.0, -1.0e6, 3.0e12})
    {
        SCOPED_TRACE(turns);
        const auto shift = 360.0 * turns;
        const auto head = brisel::tracker::headOrientationFromAngles({90 + shift, 30 - shift, -20 + shift});
        expectNear(seenFromHead(head, {0.2, 1, 0.5}), expected, 1e-9);
    }
    // Beyond the exactly representable, the reading is still an orientation.
    const auto huge = brisel::tracker::headOrientationFromAngles({3.0e38, -1.0e300, 1.0e30});
    EXPECT_NEAR(huge.w * huge.w + huge.x * huge.x + huge.y * huge.y + huge.z * huge.z, 1.0, 1e-12);
}

} // namespace
