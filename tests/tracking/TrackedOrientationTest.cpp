// Adding up a tracker's messages: single angles change the last orientation (also one that came as a
// quaternion), a quaternion with no direction changes nothing, each inverted axis turns the other way
// for angles and quaternions alike, and recentring makes the current orientation straight ahead.
#include "tracking/TrackedOrientation.h"

#include <gtest/gtest.h>

namespace
{
using namespace brisel::tracker;
using brisel::Quaternion;

void expectSameOrientation(const Quaternion& actual, const Quaternion& expected)
{
    // q and -q are one rotation.
    const auto dot = actual.w * expected.w + actual.x * expected.x + actual.y * expected.y + actual.z * expected.z;
    EXPECT_NEAR(std::abs(dot), 1.0, 1e-12) << actual.w << " " << actual.x << " " << actual.y << " " << actual.z;
}

SentQuaternion sentFor(const YawPitchRoll& angles)
{
    // The tracker-frame quaternion of the angles: the inverse of the head orientation, back in the
    // tracker's axes (x front, y left).
    const auto s = headOrientationFromAngles(angles).conjugate();
    return {s.w, s.y, -s.x, s.z};
}

TEST(TrackedOrientation, StartsStraightAhead)
{
    expectSameOrientation(TrackedOrientation().headOrientation(), Quaternion{});
}

TEST(TrackedOrientation, SingleAnglesChangeTheLastOrientationWhateverItsForm)
{
    TrackedOrientation tracked;
    tracked.take(YawPitchRoll{10, 20, 30});
    tracked.take(SingleAngle{SingleAngle::Axis::pitch, -5});
    expectSameOrientation(tracked.headOrientation(), headOrientationFromAngles({10, -5, 30}));

    tracked.take(sentFor({40, 15, -25}));
    tracked.take(SingleAngle{SingleAngle::Axis::roll, 60});
    expectSameOrientation(tracked.headOrientation(), headOrientationFromAngles({40, 15, 60}));

    tracked.take(SingleAngle{SingleAngle::Axis::yaw, -90});
    expectSameOrientation(tracked.headOrientation(), headOrientationFromAngles({-90, 15, 60}));
}

TEST(TrackedOrientation, AQuaternionWithNoDirectionChangesNothing)
{
    TrackedOrientation tracked;
    tracked.take(YawPitchRoll{10, 20, 30});
    EXPECT_FALSE(tracked.take(SentQuaternion{0, 0, 0, 0}));
    expectSameOrientation(tracked.headOrientation(), headOrientationFromAngles({10, 20, 30}));
}

TEST(TrackedOrientation, InvertedAxesTurnTheOtherWayForAnglesAndQuaternions)
{
    const YawPitchRoll sent{30, -20, 40};
    const struct
    {
        Inversions inversions;
        YawPitchRoll expected;
    } cases[] = {{{false, false, false}, {30, -20, 40}},
                 {{true, false, false}, {-30, -20, 40}},
                 {{false, true, false}, {30, 20, 40}},
                 {{false, false, true}, {30, -20, -40}},
                 {{true, true, true}, {-30, 20, -40}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.inversions.yaw << c.inversions.pitch << c.inversions.roll);
        for (const OrientationMessage message : {OrientationMessage(sent), OrientationMessage(sentFor(sent))})
        {
            TrackedOrientation tracked;
            tracked.setInversions(c.inversions);
            tracked.take(message);
            expectSameOrientation(tracked.headOrientation(), headOrientationFromAngles(c.expected));
        }
    }
}

TEST(TrackedOrientation, RecentringMakesTheCurrentOrientationStraightAhead)
{
    TrackedOrientation tracked;
    tracked.take(YawPitchRoll{50, 10, -5});
    tracked.recenter();
    expectSameOrientation(tracked.headOrientation(), Quaternion{});

    // Turning on from there is measured from the recentred orientation.
    tracked.take(YawPitchRoll{80, 10, -5});
    const auto reference = headOrientationFromAngles({50, 10, -5});
    expectSameOrientation(tracked.headOrientation(),
                          reference.conjugate() * headOrientationFromAngles({80, 10, -5}));
    tracked.take(YawPitchRoll{20, 0, 0});
    tracked.recenter();
    tracked.take(YawPitchRoll{50, 0, 0});
    expectSameOrientation(tracked.headOrientation(), headOrientationFromAngles({30, 0, 0}));
}

} // namespace
