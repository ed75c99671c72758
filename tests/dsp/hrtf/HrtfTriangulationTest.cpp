// The net of triangles over the measured directions: a measured direction is heard alone, any other
// direction as a mix of the triangle around it that points back at it, weights that move continuously,
// the lowest measured ring below it, a walk from any start that finds what a fresh search finds, and
// sets that cannot be triangulated refused.
#include "dsp/hrtf/HrtfTriangulation.h"
#include "dsp/hrtf/HrtfSet.h"
#include "shared/SceneGeometry.h"
#include "support/Angles.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace
{
using brisel::HrtfTriangulation;
using Vec = juce::Vector3D<double>;

using vantortest::degrees;

const brisel::HrtfSet& kemar()
{
    static const auto set = brisel::readEmbeddedHrtfSet();
    if (!set)
        throw std::runtime_error("the embedded set cannot be read");
    return *set;
}

const HrtfTriangulation& kemarNet()
{
    static const HrtfTriangulation net(kemar().directions);
    return net;
}

Vec direction(double azimuthDegrees, double elevationDegrees)
{
    return brisel::scene::fromSpherical<Vec>(azimuthDegrees * degrees, elevationDegrees * degrees);
}

double elevationDegreesOf(const Vec& d)
{
    return std::asin(std::clamp(d.z / std::sqrt(d.lengthSquared()), -1.0, 1.0)) / degrees;
}

Vec mixOf(const HrtfTriangulation::Corners& corners, const std::vector<Vec>& directions)
{
    Vec sum;
    for (int i = 0; i < 3; ++i)
        sum +=
            directions[std::size_t(corners.measurements[std::size_t(i)])] * corners.weights[std::size_t(i)];
    return sum;
}

TEST(HrtfTriangulation, WeighsTheCornersOfAnOctahedronAsVectorBasePanningDoes)
{
    const HrtfTriangulation net({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}});
    EXPECT_EQ(net.getNumTriangles(), 8);
    EXPECT_EQ(net.getNumVirtualCorners(), 0);

    int hint = 0;
    const auto corners = net.weightsFor({1.0, 1.0, 1.0}, hint);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(corners.weights[std::size_t(i)], 1.0 / 3.0, 1e-6);
        EXPECT_TRUE(corners.measurements[std::size_t(i)] == 0 || corners.measurements[std::size_t(i)] == 2 ||
                    corners.measurements[std::size_t(i)] == 4);
    }
    const auto onEdge = net.weightsFor({0.0, 1.0, 1.0}, hint);
    const auto sum = onEdge.weights[0] + onEdge.weights[1] + onEdge.weights[2];
    EXPECT_NEAR(sum, 1.0, 1e-6);
    EXPECT_NEAR(mixOf(onEdge, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}).y, 0.5,
                1e-6);
}

TEST(HrtfTriangulation, HearsEveryMeasuredDirectionAlone)
{
    const auto& directions = kemar().directions;
    int hint = 0;
    for (int m = 0; m < int(directions.size()); ++m)
    {
        const auto corners = kemarNet().weightsFor(directions[std::size_t(m)], hint);
        float own = 0.0f;
        for (int i = 0; i < 3; ++i)
            if (corners.measurements[std::size_t(i)] == m)
                own += corners.weights[std::size_t(i)];
        ASSERT_GT(own, 0.9999f) << "measurement " << m;
    }
}

TEST(HrtfTriangulation, MixesTheTriangleThatPointsBackAtTheDirection)
{
    juce::Random random(4);
    const auto& directions = kemar().directions;
    for (int i = 0; i < 2000; ++i)
    {
        const auto d = direction(360.0 * random.nextDouble() - 180.0, -40.0 + 130.0 * random.nextDouble());
        int hint = random.nextInt(kemarNet().getNumTriangles());
        const auto corners = kemarNet().weightsFor(d, hint);
        int fresh = 0;
        const auto again = kemarNet().weightsFor(d, fresh);
        ASSERT_EQ(hint, fresh) << "the walk and a fresh search disagree";

        float sum = 0.0f;
        for (int c = 0; c < 3; ++c)
        {
            ASSERT_GE(corners.weights[std::size_t(c)], 0.0f);
            ASSERT_EQ(corners.weights[std::size_t(c)], again.weights[std::size_t(c)]);
            sum += corners.weights[std::size_t(c)];
        }
        ASSERT_NEAR(sum, 1.0f, 1e-5f);
        // The weighted corners point where the direction does; the corners lie near it (the set's
        // spacing is at most about 10 degrees, below 60 degrees elevation).
        const auto mix = mixOf(corners, directions);
        const auto cosine = (mix.x * d.x + mix.y * d.y + mix.z * d.z) / std::sqrt(mix.lengthSquared());
        ASSERT_GT(cosine, 1.0 - 1e-9) << "direction " << i;
    }
}

TEST(HrtfTriangulation, WeightsMoveContinuouslyWithTheDirection)
{
    // Along a slow spiral, no measurement's weight changes by more than the step allows.
    const auto& directions = kemar().directions;
    std::vector<float> previous(directions.size(), 0.0f);
    int hint = 0;
    for (int step = 0; step <= 20000; ++step)
    {
        const auto d = direction(-180.0 + 720.0 * step / 20000.0, -60.0 + 150.0 * step / 20000.0);
        const auto corners = kemarNet().weightsFor(d, hint);
        std::vector<float> current(directions.size(), 0.0f);
        for (int i = 0; i < 3; ++i)
            current[std::size_t(corners.measurements[std::size_t(i)])] += corners.weights[std::size_t(i)];
        if (step > 0)
        {
            for (std::size_t m = 0; m < current.size(); ++m)
                ASSERT_LT(std::abs(current[m] - previous[m]), 0.05f)
                    << "measurement " << m << " at step " << step;
        }
        previous = current;
    }
}

TEST(HrtfTriangulation, BelowTheLowestMeasuredRingHearsThatRingAtTheSameAzimuth)
{
    // The set is measured down to -40 degrees; the pole below gets a virtual corner.
    EXPECT_EQ(kemarNet().getNumVirtualCorners(), 1);
    const auto& directions = kemar().directions;
    for (const auto azimuth : {-170.0, -95.0, 0.0, 33.0, 90.0, 179.0})
        for (const auto elevation : {-45.0, -70.0, -89.0})
        {
            int hint = 0;
            const auto corners = kemarNet().weightsFor(direction(azimuth, elevation), hint);
            const auto mix = mixOf(corners, directions);
            for (int i = 0; i < 3; ++i)
            {
                if (corners.weights[std::size_t(i)] > 0.0f)
                {
                    EXPECT_NEAR(
                        elevationDegreesOf(directions[std::size_t(corners.measurements[std::size_t(i)])]),
                        -40.0, 1e-3);
                }
            }
            // The two ring neighbours weighted so that their mix lies at the direction's azimuth.
            EXPECT_NEAR(std::atan2(mix.x, mix.y) / degrees, azimuth, 1e-6) << azimuth << ", " << elevation;
        }
}

TEST(HrtfTriangulation, RefusesSetsThatDoNotSurroundTheListener)
{
    EXPECT_THROW(HrtfTriangulation({{1, 0, 0}, {0, 1, 0}}), std::invalid_argument);
    // A vertical ring through both poles: no pole is missing, and the net would be flat.
    std::vector<Vec> ring;
    for (int i = 0; i < 12; ++i)
        ring.push_back({0.0, std::cos(i * 30.0 * degrees), std::sin(i * 30.0 * degrees)});
    EXPECT_THROW(HrtfTriangulation{ring}, std::invalid_argument);
    EXPECT_THROW(HrtfTriangulation({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}}),
                 std::invalid_argument);
}

TEST(HrtfTriangulation, AHorizontalRingIsHeardAtEveryElevation)
{
    // Measured only on the horizon: both poles get virtual corners, every direction takes the horizon.
    std::vector<Vec> ring;
    for (int i = 0; i < 24; ++i)
        ring.push_back(direction(i * 15.0, 0.0));
    const HrtfTriangulation net(ring);
    EXPECT_EQ(net.getNumVirtualCorners(), 2);
    int hint = 0;
    const auto corners = net.weightsFor(direction(37.5, 60.0), hint);
    const auto mix = mixOf(corners, ring);
    EXPECT_NEAR(std::atan2(mix.x, mix.y) / degrees, 37.5, 1e-6);
}

} // namespace
