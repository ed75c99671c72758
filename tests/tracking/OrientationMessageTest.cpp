// The OSC messages read as orientations: every supported address with floats or integers, and every
// kind of message that is no orientation (other address, count, type, non-finite value).
#include "tracking/OrientationMessage.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace brisel::tracker;

// Builds an OSC message directly, so readOrientationMessage is tested without any network or
// packet bytes.
juce::OSCMessage message(const juce::String& address, std::initializer_list<juce::OSCArgument> arguments)
{
    juce::OSCMessage m{juce::OSCAddressPattern(address)};
    for (const auto& argument : arguments)
        m.addArgument(argument);
    return m;
}

TEST(OrientationMessage, ThreeAnglesFromEitherAddressAndAnyLetterCase)
{
    for (const auto* address : {"/SceneRotator/ypr", "/ypr", "/scenerotator/YPR"})
    {
        SCOPED_TRACE(address);
        // The third argument is an int; it reads as 30.0 just as a float would, and the address
        // matches whatever its letter case.
        const auto read = readOrientationMessage(message(address, {10.5f, -20.0f, 30}));
        ASSERT_TRUE(read.has_value());
        const auto& angles = std::get<YawPitchRoll>(*read);
        EXPECT_EQ(angles.yaw, 10.5);
        EXPECT_EQ(angles.pitch, -20.0);
        EXPECT_EQ(angles.roll, 30.0);
    }
}

TEST(OrientationMessage, QuaternionFromEitherAddressAsSent)
{
    for (const auto* address : {"/SceneRotator/quaternions", "/quaternion"})
    {
        SCOPED_TRACE(address);
        // The values are not of unit length, and they come back unchanged: reading does not
        // normalise them.
        const auto read = readOrientationMessage(message(address, {0.5f, 1, 0.25f, -2.0f}));
        ASSERT_TRUE(read.has_value());
        const auto& q = std::get<SentQuaternion>(*read);
        EXPECT_EQ(q.w, 0.5);
        EXPECT_EQ(q.x, 1.0);
        EXPECT_EQ(q.y, 0.25);
        EXPECT_EQ(q.z, -2.0);
    }
}

TEST(OrientationMessage, SingleAnglesNameTheirAxis)
{
    struct Case
    {
        const char* address;
        SingleAngle::Axis axis;
    };
    // Each axis is accepted with and without the /SceneRotator prefix.
    const Case cases[] = {{"/yaw", SingleAngle::Axis::yaw},
                          {"/SceneRotator/yaw", SingleAngle::Axis::yaw},
                          {"/pitch", SingleAngle::Axis::pitch},
                          {"/SceneRotator/pitch", SingleAngle::Axis::pitch},
                          {"/roll", SingleAngle::Axis::roll},
                          {"/SceneRotator/roll", SingleAngle::Axis::roll}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.address);
        const auto read = readOrientationMessage(message(c.address, {-45.0f}));
        ASSERT_TRUE(read.has_value());
        const auto& single = std::get<SingleAngle>(*read);
        EXPECT_EQ(single.axis, c.axis);
        EXPECT_EQ(single.degrees, -45.0);
    }
}

TEST(OrientationMessage, WhatIsNoOrientation)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const juce::MemoryBlock blob("abcd", 4);
    // Each case is well-formed OSC that must read as no orientation. The address prefix case shows
    // that an address must match exactly, not just begin with a supported one.
    const struct
    {
        const char* why;
        juce::OSCMessage message;
    } cases[] = {
        {"unknown address", message("/SceneRotator/xyz", {1.0f, 2.0f, 3.0f})},
        {"address prefix", message("/ypr/extra", {1.0f, 2.0f, 3.0f})},
        {"no arguments", message("/ypr", {})},
        {"two angles", message("/ypr", {1.0f, 2.0f})},
        {"four angles", message("/SceneRotator/ypr", {1.0f, 2.0f, 3.0f, 4.0f})},
        {"three quaternion values", message("/quaternion", {1.0f, 0.0f, 0.0f})},
        {"two single angles", message("/yaw", {1.0f, 2.0f})},
        {"a string", message("/ypr", {1.0f, juce::String("2"), 3.0f})},
        {"a blob", message("/yaw", {blob})},
        {"a colour", message("/pitch", {juce::OSCColour::fromInt32(0xff00ff00)})},
        {"NaN", message("/ypr", {1.0f, nan, 3.0f})},
        {"infinity", message("/quaternion", {inf, 0.0f, 0.0f, 0.0f})},
        {"minus infinity", message("/roll", {-inf})},
    };
    // The reason is streamed with each expectation, so a failure names its case.
    for (const auto& c : cases)
        EXPECT_FALSE(readOrientationMessage(c.message).has_value()) << c.why;
}

} // namespace
