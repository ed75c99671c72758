// The head tracker with real UDP packets to 127.0.0.1: it follows the settings in the configuration
// tree (a restored tree included), publishes what a tracker sends, keeps its orientation through
// packets that carry none, survives a flood, and reports a port another socket or instance holds,
// taking it once it is free.
#include "support/MessageLoop.h"
#include "support/OscPackets.h"
#include "tracking/HeadTracker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using brisel::HeadTracker;
using brisel::HeadTrackingSettings;
using brisel::Quaternion;
using brisel::SharedHeadOrientation;
using brisel::tracker::YawPitchRoll;
using State = brisel::IHeadTrackerController::Status::State;
using Mode = HeadTrackingSettings::Mode;

// The shared word holds 16 bits per component.
constexpr double packingTolerance = 1e-4;

// Compares as rotations, not component by component, because q and -q are one rotation. For
// example, a reading of 90 degrees of yaw against expected angles of 90 gives a dot product of 1
// or -1, so its absolute value is within packingTolerance of 1. An empty reading never matches,
// which is how a tracker that is off reads.
bool sameOrientation(const std::optional<Quaternion>& actual, const YawPitchRoll& expected)
{
    if (!actual)
        return false;
    const auto q = brisel::tracker::headOrientationFromAngles(expected);
    const auto dot = actual->w * q.w + actual->x * q.x + actual->y * q.y + actual->z * q.z;
    return std::abs(std::abs(dot) - 1.0) < packingTolerance;
}

/** A tracker on its own configuration tree, as the processor owns one. */
struct TrackerUnderTest
{
    // The settings go into the tree before the tracker is made, so the tracker finds them on
    // construction; the tests check its status straight after, without pumping messages.
    explicit TrackerUnderTest(HeadTrackingSettings settings = {})
    {
        settings.writeTo(configState);
        tracker = std::make_unique<HeadTracker>(configState, orientation);
    }

    // Reads the current settings back from the tree, edits them and writes them all back, so
    // fields the edit leaves alone keep their values. The tests expect the effect at once, without
    // pumping messages.
    void change(const std::function<void(HeadTrackingSettings&)>& edit)
    {
        auto settings = HeadTrackingSettings::readFrom(configState);
        edit(settings);
        settings.writeTo(configState);
    }

    // Pumps the message loop until the shared orientation matches, returning false once the 5000
    // limit passes.
    bool waitFor(const YawPitchRoll& angles)
    {
        return vantortest::pumpMessagesUntil([&] { return sameOrientation(orientation.read(), angles); }, 5000);
    }

    /** Sends the angles until the tracker has taken them: the kernel drops datagrams that a busy
        receiver's buffer has no room for. */
    bool sendUntilTaken(vantortest::OscPacketSender& sender, const juce::String& address,
                        const std::vector<float>& arguments, const YawPitchRoll& expected)
    {
        // The check calls message() each time it is evaluated, so the packet is sent again on each
        // poll until the tracker has taken it.
        vantortest::RepeatedMessage message(sender, address, arguments);
        return vantortest::pumpMessagesUntil(
            [&]
            {
                message();
                return sameOrientation(orientation.read(), expected);
            },
            5000);
    }

    // The tracker is declared last, so it is constructed after, and destroyed before, the tree and
    // the orientation it is given.
    juce::ValueTree configState{"ConfigState"};
    SharedHeadOrientation orientation;
    std::unique_ptr<HeadTracker> tracker;
};

HeadTrackingSettings oscOn(int port)
{
    HeadTrackingSettings settings;
    settings.mode = Mode::osc;
    settings.port = port;
    return settings;
}

class HeadTrackerTest : public ::testing::Test
{
protected:
    // Each test asks for its own free port. The sender is declared after the port because members
    // are initialised in declaration order and it is built with that port.
    const int port = vantortest::findFreeUdpPort();
    vantortest::OscPacketSender sender{port};
};

TEST_F(HeadTrackerTest, FollowsATrackerOnItsPortAndStopsWhenSwitchedOff)
{
    TrackerUnderTest tracking(oscOn(port));
    EXPECT_EQ(tracking.tracker->getStatus().state, State::listening);
    EXPECT_EQ(tracking.tracker->getStatus().port, port);
    // Empty angles are straight ahead, so before any packet the reading is the identity rather
    // than empty.
    EXPECT_TRUE(sameOrientation(tracking.orientation.read(), {})) << "straight ahead until a tracker sends";

    sender.send("/SceneRotator/ypr", {90.0f, 0.0f, 0.0f});
    ASSERT_TRUE(tracking.waitFor({90, 0, 0}));
    EXPECT_EQ(tracking.tracker->getStatus().state, State::receiving);

    // w is cos(22.5 degrees) and z is sin(22.5 degrees): half of the 45-degree turn about the
    // vertical axis.
    sender.send("/quaternion", {0.9238795f, 0.0f, 0.0f, 0.3826834f}); // 45 degrees of yaw
    ASSERT_TRUE(tracking.waitFor({45, 0, 0}));

    // Switching off clears the shared orientation and the status at once, with no pumping in
    // between.
    tracking.change([](auto& s) { s.mode = Mode::off; });
    EXPECT_FALSE(tracking.orientation.read().has_value());
    EXPECT_EQ(tracking.tracker->getStatus().state, State::off);
    sender.send("/ypr", {10.0f, 0.0f, 0.0f});
    // The 200 gives a packet time to arrive had the port still been open, so an empty reading
    // afterwards means it was not heard.
    vantortest::pumpMessages(200);
    EXPECT_FALSE(tracking.orientation.read().has_value()) << "the port is closed";
}

TEST_F(HeadTrackerTest, PacketsThatCarryNoOrientationChangeNothing)
{
    TrackerUnderTest tracking(oscOn(port));
    sender.send("/ypr", {30.0f, 0.0f, 0.0f});
    ASSERT_TRUE(tracking.waitFor({30, 0, 0}));

    // At a tracker's pace, so that none is dropped for want of room in the receiver's buffer.
    int numSent = 0;
    // Pauses 2 milliseconds after every eighth packet, so a burst of junk does not overrun the
    // socket's receive buffer.
    const auto send = [&](const void* data, size_t size)
    {
        sender.sendBytes(data, size);
        if (++numSent % 8 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    const auto sendMessage = [&](const juce::String& address, const std::vector<float>& arguments)
    {
        const auto bytes = vantortest::oscMessageBytes(address, arguments);
        send(bytes.getData(), bytes.getSize());
    };

    const auto valid = vantortest::oscMessageBytes("/ypr", {-60.0f, 45.0f, 10.0f});
    // Every proper prefix of one valid message, from 1 byte to one short of the whole.
    for (size_t length = 1; length < valid.getSize(); ++length)
        send(valid.getData(), length); // truncated
    // The length is passed explicitly because the literal holds zero bytes, at which a C-string
    // length would stop.
    send("#bundle\0\0\0\0\0\0\0\0\1\0\0\0\x40", 21); // a bundle whose element overruns it
    const juce::MemoryBlock zeros(1000, true);
    send(zeros.getData(), zeros.getSize());
    // A fixed seed makes the noise the same on every run, so a failure can be repeated.
    juce::Random random(29);
    for (int i = 0; i < 200; ++i)
    {
        // juce::Random::nextInt with a range excludes its end, so each block is 4 to 599 bytes.
        juce::MemoryBlock noise(static_cast<size_t>(random.nextInt({4, 600})));
        random.fillBitsRandomly(noise.getData(), noise.getSize());
        send(noise.getData(), noise.getSize());
    }
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // These are well-formed OSC messages that readOrientationMessage rejects or the tracker
    // ignores: non-finite values, a wrong count, a quaternion of zero length, an unknown address.
    sendMessage("/ypr", {nan, 0.0f, 0.0f});
    sendMessage("/ypr", {0.0f, inf, 0.0f});
    sendMessage("/yaw", {-inf});
    sendMessage("/ypr", {1.0f, 2.0f});
    sendMessage("/quaternion", {0.0f, 0.0f, 0.0f, 0.0f});
    sendMessage("/quaternion", {nan, 1.0f, 0.0f, 0.0f});
    sendMessage("/unknown", {90.0f, 90.0f, 90.0f});

    // Packets from one sender arrive in order: once the roll is taken, all of the above have been read.
    EXPECT_TRUE(tracking.sendUntilTaken(sender, "/roll", {10.0f}, {30, 0, 10}));

}

// 90 + 360 * 10000 is 3600090, below 2^24, so the float holds it exactly. Like -720 and 1080, it
// reduces to 90, 0 and 0.
TEST_F(HeadTrackerTest, AnglesFarBeyondATurnReadModuloThreeSixty)
{
    TrackerUnderTest tracking(oscOn(port));
    sender.send("/ypr", {90.0f + 360.0f * 10000.0f, -720.0f, 360.0f * 3.0f});
    EXPECT_TRUE(tracking.waitFor({90, 0, 0}));
    // At these magnitudes floats are far apart, so the test asks only that the result is still a
    // rotation. The pitch of 5 ensures the reading moves off 90, 0, 0 whatever these values reduce
    // to.
    sender.send("/ypr", {3.0e38f, -1.0e30f, 7.0e20f});
    sender.send("/pitch", {5.0f});
    ASSERT_TRUE(vantortest::pumpMessagesUntil(
        [&]
        {
            const auto q = tracking.orientation.read();
            return q && !sameOrientation(q, {90, 0, 0});
        },
        5000));
    const auto q = *tracking.orientation.read();
    // A unit length shows that no NaN or overflow reached the shared orientation.
    EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0, 1e-9) << "still an orientation";
}

// 20 000 packets within a second while another thread reads as the audio thread does: every reading is an
// orientation, and the tracker still takes the next packet afterwards.
TEST_F(HeadTrackerTest, AFloodOfPacketsIsReadAndLeavesTheTrackerResponsive)
{
    // The reader runs for the whole flood and counts every reading that is empty, non-finite or
    // not of unit length. In osc mode none should be, because the tracker starts straight ahead.
    TrackerUnderTest tracking(oscOn(port));
    std::atomic<bool> flooding{true};
    std::atomic<long> readings{0}, undefined{0};
    std::thread reader(
        [&]
        {
            while (flooding)
            {
                const auto q = tracking.orientation.read();
                if (!q || !std::isfinite(q->w) || std::abs(q->w * q->w + q->x * q->x + q->y * q->y + q->z * q->z - 1.0) > 1e-9)
                    ++undefined;
                ++readings;
                std::this_thread::yield();
            }
        });

    constexpr int numPackets = 20000;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < numPackets; ++i)
    {
        sender.send("/ypr", {static_cast<float>(i % 360), static_cast<float>(i % 90), 0.0f});
        // Paced to fill about a second, never longer.
        const auto due = start + 1000.0 * (i + 1) / numPackets;
        while (juce::Time::getMillisecondCounterHiRes() < due - 2.0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto floodMs = juce::Time::getMillisecondCounterHiRes() - start;

    // The reader keeps reading during this final packet; it is stopped and joined before its
    // counters are checked.
    EXPECT_TRUE(tracking.sendUntilTaken(sender, "/ypr", {-123.0f, 12.0f, 34.0f}, {-123, 12, 34}));
    flooding = false;
    reader.join();
    EXPECT_LT(floodMs, 1500.0);
    EXPECT_GT(readings.load(), 0);
    EXPECT_EQ(undefined.load(), 0);
}

TEST_F(HeadTrackerTest, APortInUseIsReportedAndTakenOnceFree)
{
    // This socket holds the port before the tracker is made, so the tracker's attempt to bind
    // finds it taken.
    auto holder = std::make_unique<juce::DatagramSocket>(false);
    ASSERT_TRUE(holder->bindToPort(port)); // another program, which allows sharing

    TrackerUnderTest tracking(oscOn(port));
    EXPECT_EQ(tracking.tracker->getStatus().state, State::portInUse);
    EXPECT_TRUE(sameOrientation(tracking.orientation.read(), {})) << "untracked meanwhile";

    // Freeing the port changes no setting, so the wait for listening relies on the tracker trying
    // the port again by itself.
    holder.reset();
    ASSERT_TRUE(vantortest::pumpMessagesUntil(
        [&] { return tracking.tracker->getStatus().state == State::listening; }, 5000));
    sender.send("/ypr", {20.0f, 0.0f, 0.0f});
    EXPECT_TRUE(tracking.waitFor({20, 0, 0}));
}

TEST_F(HeadTrackerTest, TwoInstancesOnOnePortTheSecondWaits)
{
    TrackerUnderTest first(oscOn(port));
    // Both trackers use one port; the first to bind keeps it, and the second reports it in use and
    // stays straight ahead.
    TrackerUnderTest second(oscOn(port));
    EXPECT_EQ(first.tracker->getStatus().state, State::listening);
    EXPECT_EQ(second.tracker->getStatus().state, State::portInUse);

    sender.send("/ypr", {40.0f, 0.0f, 0.0f});
    ASSERT_TRUE(first.waitFor({40, 0, 0}));
    EXPECT_TRUE(sameOrientation(second.orientation.read(), {})) << "the second heard nothing";

    // Switching the first off releases the port, and the second takes it without any change to its
    // own settings.
    first.change([](auto& s) { s.mode = Mode::off; });
    ASSERT_TRUE(vantortest::pumpMessagesUntil(
        [&] { return second.tracker->getStatus().state == State::listening; }, 5000));
    sender.send("/ypr", {-40.0f, 0.0f, 0.0f});
    EXPECT_TRUE(second.waitFor({-40, 0, 0}));
}

TEST_F(HeadTrackerTest, InversionsAndRecentringApplyWithoutWaitingForThenextPacket)
{
    TrackerUnderTest tracking(oscOn(port));
    sender.send("/ypr", {30.0f, 10.0f, 0.0f});
    ASSERT_TRUE(tracking.waitFor({30, 10, 0}));

    // The inversion applies to the last orientation taken: yaw 30 reads as -30 before any new
    // packet arrives.
    tracking.change([](auto& s) { s.inversions.yaw = true; });
    EXPECT_TRUE(sameOrientation(tracking.orientation.read(), {-30, 10, 0}));
    // Recentring makes the current orientation, the inverted 30, 10, 0, the new straight ahead.
    tracking.tracker->recenter();
    EXPECT_TRUE(sameOrientation(tracking.orientation.read(), {}));

    // Yaw 40 is 10 degrees past the recentred 30, and inverted that reads as -10. The pitch of 10
    // equals the reference, so it reads as 0.
    sender.send("/ypr", {40.0f, 10.0f, 0.0f}); // ten degrees further, inverted
    EXPECT_TRUE(tracking.waitFor({-10, 0, 0}));
}

TEST(HeadTrackerModes, AFixedOrientationOffAndARestoredTreeApplyAtOnce)
{
    HeadTrackingSettings fixed;
    fixed.mode = Mode::fixed;
    fixed.fixedAngles = {-90, 20, 5};
    TrackerUnderTest tracking(fixed);
    EXPECT_EQ(tracking.tracker->getStatus().state, State::fixed);
    EXPECT_TRUE(sameOrientation(tracking.orientation.read(), {-90, 20, 5}));

    // A restore replaces the whole tree: one saved before head tracking existed has no child.
    const auto oldState = juce::parseXML(R"(<ConfigState isAdvanced="1" isDark="0"/>)");
    // Assigning over the tree the tracker was given redirects it in JUCE. A tree with no
    // HeadTracking child reads as off, so the reading is empty.
    tracking.configState = juce::ValueTree::fromXml(*oldState);
    EXPECT_FALSE(tracking.orientation.read().has_value());
    EXPECT_EQ(tracking.tracker->getStatus().state, State::off);

    const auto savedState = juce::parseXML(
        R"(<ConfigState isAdvanced="1" isDark="0"><HeadTracking mode="fixed" yaw="45" pitch="0" roll="0"/></ConfigState>)");
    // A restored tree with a fixed orientation applies on assignment, with no message pumping.
    tracking.configState = juce::ValueTree::fromXml(*savedState);
    EXPECT_TRUE(sameOrientation(tracking.orientation.read(), {45, 0, 0}));
}

} // namespace
