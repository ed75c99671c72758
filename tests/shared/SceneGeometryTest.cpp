// The scene's axes, angles and constants, including the round trip between directions and angles.
#include "shared/SceneGeometry.h"
#include "shared/ChannelConfig.h"
#include "support/Angles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
namespace scene = brisel::scene;

// A plain struct of the test's own, so the templated helpers are exercised with a type other than
// juce::Vector3D.
struct Point
{
    double x, y, z;
};

using vantortest::pi;

TEST(SceneGeometry, ConstantsDescribeTheSceneCube)
{
    static_assert(scene::maxNumSources == 24);
    // cornerDistance is the centre-to-corner distance halfWidth·√3. Azimuth π/4 with elevation
    // asin(1/√3) at that distance must land on the corner (h, h, h).
    EXPECT_DOUBLE_EQ(scene::cornerDistance, scene::halfWidth * std::sqrt(3.0));
    EXPECT_EQ(scene::cubeCornerElevation, std::asin(1.0 / std::sqrt(3.0)));

    const auto corner =
        scene::fromSpherical<Point>(pi / 4, scene::cubeCornerElevation, scene::cornerDistance);
    EXPECT_NEAR(corner.x, scene::halfWidth, 1e-12);
    EXPECT_NEAR(corner.y, scene::halfWidth, 1e-12);
    EXPECT_NEAR(corner.z, scene::halfWidth, 1e-12);
}

TEST(SceneGeometry, TheLargestLoudspeakerLayoutFillsEverySource)
{
    std::size_t largest = 0;
    // The largest loudspeaker layout, 22.2ch with 24 speakers, must match maxNumSources exactly,
    // so each of its speakers can get a source and no source slot is left unused.
    for (const auto& [id, layout] : brisel::layoutDefs())
        largest = std::max(largest, layout.speakers.size());
    EXPECT_EQ(largest, scene::maxNumSources);
}

TEST(SceneGeometry, AnglesPointAlongTheAxes)
{
    const struct
    {
        double azimuth, elevation;
        Point expected;
    } cases[] = {
        {0.0, 0.0, {0.0, 1.0, 0.0}},      // front
        {pi / 2, 0.0, {1.0, 0.0, 0.0}},   // positive azimuth to the right
        {-pi / 2, 0.0, {-1.0, 0.0, 0.0}}, // negative to the left
        {pi, 0.0, {0.0, -1.0, 0.0}},      // behind
        {0.0, pi / 2, {0.0, 0.0, 1.0}},   // positive elevation up
        {0.0, -pi / 2, {0.0, 0.0, -1.0}},
    };
    // Axes: +y is front, +x is right, +z is up. Each case is scaled by radius 2, so the radius is
    // checked as well as the direction.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.azimuth << ", " << c.elevation);
        const auto p = scene::fromSpherical<Point>(c.azimuth, c.elevation, 2.0);
        EXPECT_NEAR(p.x, 2.0 * c.expected.x, 1e-12);
        EXPECT_NEAR(p.y, 2.0 * c.expected.y, 1e-12);
        EXPECT_NEAR(p.z, 2.0 * c.expected.z, 1e-12);
    }
}

TEST(SceneGeometry, AnglesOfAPointGiveThePointBack)
{
    // The points include ones behind, below and on a diagonal. Radius, azimuth and elevation must
    // rebuild each of them within 1e-12.
    for (const Point p : {Point{0.3, -2.0, 1.1}, Point{-1.5, 0.2, -2.9}, Point{3.0, 3.0, 3.0}})
    {
        const auto r = scene::radiusOf(p);
        const auto back = scene::fromSpherical<Point>(scene::azimuthOf(p), scene::elevationOf(p, r), r);
        EXPECT_NEAR(back.x, p.x, 1e-12);
        EXPECT_NEAR(back.y, p.y, 1e-12);
        EXPECT_NEAR(back.z, p.z, 1e-12);
    }
    // Rounding may put z / r a hair beyond 1 straight up: the elevation is still a number.
    EXPECT_DOUBLE_EQ(scene::elevationOf(Point{0.0, 0.0, 1.0 + 1e-15}, 1.0), pi / 2);
}

} // namespace
