// The spherical view of the group position: conversion both ways, texts, the radius limit and the
// over-the-pole rule.
#include "StateTestProcessor.h"
#include "support/MessageLoop.h"
#include "support/Angles.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using statetest::StateTestProcessor;

using vantortest::pi;
// The spherical face converts with fast sine and cosine approximations and through float parameters.
constexpr double angleTolerance = 1e-3;

// Converts radians to degrees so expectations and failure messages read in degrees; 1.0 rad gives
// about 57.3.
double degrees(double radians)
{
    return radians * 180.0 / pi;
}

double radians(double degrees)
{
    return degrees * pi / 180.0;
}

// Each test gets a fresh StateTestProcessor, and `state` refers to the manager it owns, so no
// position carries over between tests.
class SphericalPosition : public ::testing::Test
{
protected:
    brisel::ApvtsManager& state = processor.manager;

    void moveTo(juce::Vector3D<double> position) { state.setPosition(position); }

    StateTestProcessor processor;
};

TEST_F(SphericalPosition, ReadsTheCartesianPositionAsAzimuthElevationRadius)
{
    struct Case
    {
        juce::Vector3D<double> position;
        double azimuth, elevation, radius; // degrees, degrees, scene units
        const char *textAz, *textEl, *textRadius;
    };
    // Azimuth is measured from +y towards +x and elevation up from the xy plane. For example,
    // {1,1,0} reads as atan2(1,1) = 45°, and {3,3,3} reads as asin(3/sqrt 27) ≈ 35.26°, shown as
    // "35". The radius text has two decimals, so sqrt 2 shows as "1.41".
    const Case cases[] = {
        {{0.0, 1.0, 0.0}, 0.0, 0.0, 1.0, "0", "0", "1.00"},
        {{-1.0, 0.0, 0.0}, -90.0, 0.0, 1.0, "-90", "0", "1.00"},
        {{1.0, 1.0, 0.0}, 45.0, 0.0, std::sqrt(2.0), "45", "0", "1.41"},
        {{0.0, -2.0, 0.0}, 180.0, 0.0, 2.0, "180", "0", "2.00"},
        {{0.0, 1.0, 1.0}, 0.0, 45.0, std::sqrt(2.0), "0", "45", "1.41"},
        {{3.0, 3.0, 3.0}, 45.0, 35.2643897, std::sqrt(27.0), "45", "35", "5.20"},
    };

    for (const auto& c : cases)
    {
        moveTo(c.position);
        // The streamed text only labels a failure with the case it came from.
        EXPECT_NEAR(degrees(state.getAz()), c.azimuth, 1e-4) << c.textAz;
        EXPECT_NEAR(degrees(state.getEl()), c.elevation, 1e-4) << c.textEl;
        EXPECT_NEAR(state.getRadius(), c.radius, 1e-5);
        EXPECT_EQ(state.getTextAz(), c.textAz);
        EXPECT_EQ(state.getTextEl(), c.textEl);
        EXPECT_EQ(state.getTextRadius(), c.textRadius);
    }
}

TEST_F(SphericalPosition, SettingAnglesMovesThePositionAndReadsBack)
{
    moveTo({0.0, 2.0, 0.0});
    // Setting the azimuth keeps the radius. From (0,2,0), a 30° azimuth gives x = 2 sin 30° = 1
    // and y = 2 cos 30° ≈ 1.732.
    state.setAz(static_cast<float>(radians(30.0)));
    EXPECT_NEAR(state.getX(), 2.0 * std::sin(radians(30.0)), 1e-3);
    EXPECT_NEAR(state.getY(), 2.0 * std::cos(radians(30.0)), 1e-3);
    EXPECT_NEAR(state.getAz(), radians(30.0), angleTolerance);
    EXPECT_NEAR(state.getRadius(), 2.0, 1e-3);

    // An elevation of -20° at radius 2 puts z at 2 sin(-20°) ≈ -0.684, and the azimuth set before
    // reads back unchanged.
    state.setEl(static_cast<float>(radians(-20.0)));
    EXPECT_NEAR(state.getZ(), 2.0 * std::sin(radians(-20.0)), 1e-3);
    EXPECT_NEAR(state.getAz(), radians(30.0), angleTolerance);
    EXPECT_NEAR(state.getEl(), radians(-20.0), angleTolerance);

    // Angles are wrapped into [-pi, pi] before use.
    state.setAz(static_cast<float>(radians(30.0 + 720.0)));
    EXPECT_NEAR(state.getAz(), radians(30.0), angleTolerance);
    // -200° is brought into range by adding 360°, which gives 160°.
    state.setAz(static_cast<float>(radians(-200.0)));
    EXPECT_NEAR(state.getAz(), radians(160.0), angleTolerance);
}

TEST_F(SphericalPosition, OverThePoleKeepsTheAzimuth)
{
    struct PoleCase
    {
        double azimuth, elevation; // degrees, set in this order
    };
    // Every elevation here lies beyond ±90°, so the source passes over a pole. The reading must
    // return the requested azimuth and elevation, not the equivalent pair with the azimuth turned
    // by 180°.
    const PoleCase cases[] = {{30.0, 100.0}, {30.0, -100.0}, {-120.0, 135.0}, {150.0, -170.0}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.azimuth) + ", " + juce::String(c.elevation));
        // Each case restarts straight ahead at radius 1 with zero elevation, so it does not
        // inherit the previous case's over-the-pole state.
        moveTo({0.0, 1.0, 0.0});
        state.setEl(0.0f);
        state.setAz(static_cast<float>(radians(c.azimuth)));
        state.setEl(static_cast<float>(radians(c.elevation)));

        EXPECT_NEAR(degrees(state.getAz()), c.azimuth, degrees(angleTolerance));
        EXPECT_NEAR(degrees(state.getEl()), c.elevation, degrees(angleTolerance));
        EXPECT_NEAR(state.getRadius(), 1.0, 1e-3);
    }

    // Back below the pole the cartesian direction and the angles agree again.
    state.setAz(static_cast<float>(radians(30.0)));
    state.setEl(static_cast<float>(radians(45.0)));
    EXPECT_NEAR(degrees(state.getAz()), 30.0, degrees(angleTolerance));
    EXPECT_NEAR(degrees(state.getEl()), 45.0, degrees(angleTolerance));
    EXPECT_GT(state.getY(), 0.0f);
}

TEST_F(SphericalPosition, CartesianMovesKeepTheOverThePoleReading)
{
    moveTo({0.0, 1.0, 0.0});
    state.setEl(static_cast<float>(radians(100.0)));
    // An elevation of 100° at azimuth 0 gives y = cos 100° ≈ -0.17, which lies behind the
    // listener.
    ASSERT_LT(state.getY(), 0.0f); // the source lies behind, over the top

    // While over the pole, a cartesian move to (0,-1,1) must read as azimuth 0 and elevation 135°,
    // not as azimuth 180° and elevation 45°.
    moveTo({0.0, -1.0, 1.0});
    EXPECT_NEAR(degrees(state.getAz()), 0.0, 1e-4);
    EXPECT_NEAR(degrees(state.getEl()), 135.0, 1e-4);
}

TEST_F(SphericalPosition, NearTheListenerTheAnglesAreKept)
{
    moveTo({1.0, 0.0, 0.0});
    const auto azimuth = state.getAz();
    const auto elevation = state.getEl();

    // This moves the source to a radius of only 0.00005. Azimuth and elevation must stay
    // bit-for-bit equal rather than being recomputed from the tiny vector.
    processor.set(brisel::ParameterIds::panner3DX, 0.00005f);
    EXPECT_EQ(state.getAz(), azimuth);
    EXPECT_EQ(state.getEl(), elevation);
    EXPECT_NEAR(state.getRadius(), 0.00005, 1e-6);
}

TEST_F(SphericalPosition, RadiusIsLimitedToTheSceneCorner)
{
    moveTo({1.0, 1.0, 1.0});
    // Radius 10 along (1,1,1) stops with every coordinate at 3, the scene corner, which is a
    // radius of sqrt 27 ≈ 5.196.
    state.setRadius(10.0f);
    for (auto coordinate : {state.getX(), state.getY(), state.getZ()})
        EXPECT_NEAR(coordinate, 3.0f, 1e-3f);
    EXPECT_NEAR(state.getRadius(), std::sqrt(27.0), 2e-3);

    // Along a single axis the same request stops at y = 3, so the limit holds per coordinate and
    // no coordinate reaches 5.196.
    moveTo({0.0, 1.0, 0.0});
    state.setRadius(10.0f);
    EXPECT_NEAR(state.getY(), 3.0f, 1e-6f) << "5.196 along one axis ends at the scene's edge";
    EXPECT_NEAR(state.getRadius(), 3.0, 1e-5);
}

TEST_F(SphericalPosition, NegativeRadiusPointsTheOtherWay)
{
    moveTo({0.0, 1.0, 0.0});
    // A negative radius flips the direction: y becomes -1, the radius reads 1 and the azimuth
    // reads ±pi.
    state.setRadius(-1.0f);
    EXPECT_NEAR(state.getY(), -1.0f, 1e-5f);
    EXPECT_NEAR(state.getRadius(), 1.0, 1e-5);
    EXPECT_NEAR(std::abs(state.getAz()), pi, 1e-5);
}

TEST_F(SphericalPosition, AutomationFromAnotherThreadIsReadOnTheMessageThread)
{
    // X is set from a separate thread, as host automation would set it.
    auto* x = state.getParameter(brisel::ParameterIds::panner3DX);
    std::thread automation([x] { x->setValueNotifyingHost(x->convertTo0to1(2.0f)); });
    automation.join();

    // After the join, the spherical reading still shows radius 0. Only flushing the message queue
    // applies the change, giving radius 2 and azimuth 90° for x = 2.
    EXPECT_EQ(state.getRadius(), 0.0f) << "the update must wait for the message thread";
    vantortest::flushMessageQueue();
    EXPECT_NEAR(state.getRadius(), 2.0f, 1e-6f);
    EXPECT_NEAR(degrees(state.getAz()), 90.0, 1e-4);
}

} // namespace
