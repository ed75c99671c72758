// Head tracking through the built VST3 with real OSC packets to 127.0.0.1, judged by what reaches the
// ears against untracked instances: a yaw of 90 degrees puts a source from the front at the left ear
// with the cues of a source placed there; angles and quaternions turn the scene as the group rotation
// turned back; each inversion; an old state switches tracking off and leaves exactly the untracked
// sound; speaker outputs ignore the head; packets that carry no orientation, a flood and a second
// instance on the port change nothing they should not; a tracker edits nothing in the host's project.
#include "plugin/HeadTrackedInstance.h"
#include "support/EarCues.h"
#include "support/HostRecorder.h"
#include "support/HostedPlugin.h"
#include "support/HostedState.h"
#include "support/MessageLoop.h"
#include "support/OscPackets.h"
#include "support/OutputChecks.h"
#include "support/TrackerQuaternion.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using brisel::tracker::Inversions;
using vantortest::HeadTrackedInstance;
using vantortest::NoiseBlocks;
using vantortest::RepeatedMessage;

// Two instances that pan a source to one place differ by the rounding of the positions (the group's
// single-precision rotation, the orientation's 16 bits): far below anything audible.
constexpr float samePlaceTolerance = 1e-3f;

float radians(double degrees)
{
    return static_cast<float>(juce::degreesToRadians(degrees));
}

/** Processes both until the first sounds like the second for a while; `betweenBlocks` sends. */
bool settleAlike(HeadTrackedInstance& actual, HeadTrackedInstance& expected, NoiseBlocks& noise,
                 const std::function<void()>& betweenBlocks = {}, float tolerance = samePlaceTolerance)
{
    return vantortest::processUntilSettled(
        {&actual, &expected}, noise,
        [&] { return vantortest::relativeDifference(actual.lastOutput(), expected.lastOutput()) <= tolerance; },
        betweenBlocks);
}

/** Both ears of an instance over the next `numBlocks` blocks of the noise, the other instance fed alike. */
std::pair<juce::AudioBuffer<float>, juce::AudioBuffer<float>> recordBoth(HeadTrackedInstance& a,
                                                                         HeadTrackedInstance& b,
                                                                         NoiseBlocks& noise, int numBlocks)
{
    const auto n = vantortest::trackingBlockSize;
    juce::AudioBuffer<float> earsA(2, numBlocks * n), earsB(2, numBlocks * n);
    for (int block = 0; block < numBlocks; ++block)
    {
        const auto& input = noise.next();
        for (int ear = 0; ear < 2; ++ear)
        {
            earsA.copyFrom(ear, block * n, a.process(input), ear, 0, n);
            earsB.copyFrom(ear, block * n, b.process(input), ear, 0, n);
        }
    }
    return {std::move(earsA), std::move(earsB)};
}

class HostedHeadTracking : public ::testing::Test
{
protected:
    const int port = vantortest::findFreeUdpPort();
    vantortest::OscPacketSender sender{port};
};

/** The same on every headphone output. */
class HostedHeadTrackingOnHeadphones : public HostedHeadTracking, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(HostedHeadTrackingOnHeadphones, AYawOfNinetyDegreesPutsASourceFromTheFrontAtTheLeftEar)
{
    HeadTrackedInstance tracked("Mono", GetParam()), placed("Mono", GetParam());
    tracked.set("Panner3D_Y", 1.0f); // the source in front
    placed.set("Panner3D_X", -1.0f); // the same source on the left, untracked
    tracked.trackOn(port);
    NoiseBlocks noise(1);

    RepeatedMessage turn(sender, "/SceneRotator/ypr", {90.0f, 0.0f, 0.0f});
    ASSERT_TRUE(settleAlike(tracked, placed, noise, turn));

    const auto [trackedEars, placedEars] = recordBoth(tracked, placed, noise, 94); // a second
    const auto sampleRate = vantortest::trackingSampleRate;
    const auto trackedLag = vantortest::interauralLagSeconds(trackedEars, sampleRate);
    const auto trackedLevel = vantortest::interauralLevelDecibels(trackedEars);
    EXPECT_GE(trackedLag, 0.0002) << "the right ear hears it later";
    EXPECT_GE(trackedLevel, 6.0) << "the left ear louder";
    EXPECT_NEAR(trackedLag, vantortest::interauralLagSeconds(placedEars, sampleRate), 0.5 / sampleRate);
    EXPECT_NEAR(trackedLevel, vantortest::interauralLevelDecibels(placedEars), 0.05);
}

// The group rotation turns the sources around the group's centre, here the listener: a tracker's
// (yaw, pitch, roll) must sound as the group turned by (-yaw, pitch, roll), sent as angles or as the
// quaternion of the same angles.
TEST_P(HostedHeadTrackingOnHeadphones, AnglesAndQuaternionsTurnTheSceneAsTheGroupRotationTurnedBack)
{
    HeadTrackedInstance tracked("Stereo", GetParam()), turned("Stereo", GetParam());
    tracked.trackOn(port);
    NoiseBlocks noise(2);

    const brisel::tracker::YawPitchRoll cases[] = {{90, 0, 0}, {0, 30, 0}, {0, 0, -40}, {-70, 15, 35}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.yaw << " " << c.pitch << " " << c.roll);
        turned.set("Panner3D_YAW", radians(-c.yaw));
        turned.set("Panner3D_PITCH", radians(c.pitch));
        turned.set("Panner3D_ROLL", radians(c.roll));

        RepeatedMessage angles(sender, "/ypr", {float(c.yaw), float(c.pitch), float(c.roll)});
        EXPECT_TRUE(settleAlike(tracked, turned, noise, angles)) << "angles";

        const auto q = vantortest::trackerQuaternion(c.yaw, c.pitch, c.roll);
        RepeatedMessage quaternion(sender, "/SceneRotator/quaternions", {q[0], q[1], q[2], q[3]});
        // First away from the angles' result, so that the quaternion is known to have been taken.
        RepeatedMessage away(sender, "/yaw", {float(c.yaw) + 120.0f});
        ASSERT_TRUE(vantortest::processUntilSettled(
            {&tracked, &turned}, noise,
            [&] { return vantortest::relativeDifference(tracked.lastOutput(), turned.lastOutput()) > 0.1f; },
            away));
        EXPECT_TRUE(settleAlike(tracked, turned, noise, quaternion)) << "quaternion";
    }
}

TEST_P(HostedHeadTrackingOnHeadphones, EachInversionTurnsItsAxisTheOtherWay)
{
    HeadTrackedInstance tracked("Stereo", GetParam()), turned("Stereo", GetParam());
    NoiseBlocks noise(2);
    const struct
    {
        Inversions inversions;
        brisel::tracker::YawPitchRoll heard;
    } cases[] = {{{true, false, false}, {-50, 20, -30}},
                 {{false, true, false}, {50, -20, -30}},
                 {{false, false, true}, {50, 20, 30}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.inversions.yaw << c.inversions.pitch << c.inversions.roll);
        tracked.trackOn(port, c.inversions);
        turned.set("Panner3D_YAW", radians(-c.heard.yaw));
        turned.set("Panner3D_PITCH", radians(c.heard.pitch));
        turned.set("Panner3D_ROLL", radians(c.heard.roll));
        RepeatedMessage angles(sender, "/ypr", {50.0f, 20.0f, -30.0f});
        EXPECT_TRUE(settleAlike(tracked, turned, noise, angles));
    }
}

// A state saved before head tracking existed switches it off: the output is then the untracked one,
// sample for sample, once the turn's ramps and the responses' tails are over.
TEST_P(HostedHeadTrackingOnHeadphones, AnOldStateSwitchesTrackingOffAndLeavesExactlyTheUntrackedSound)
{
    HeadTrackedInstance tracked("Mono", GetParam()), untracked("Mono", GetParam()),
        placed("Mono", GetParam());
    tracked.set("Panner3D_Y", 1.0f);
    untracked.set("Panner3D_Y", 1.0f);
    placed.set("Panner3D_X", -1.0f);
    juce::MemoryBlock oldState;
    untracked.plugin().getStateInformation(oldState);
    tracked.trackOn(port);
    NoiseBlocks noise(1);

    RepeatedMessage turn(sender, "/ypr", {90.0f, 0.0f, 0.0f});
    ASSERT_TRUE(vantortest::processUntilSettled(
        {&tracked, &untracked, &placed}, noise,
        [&] { return vantortest::relativeDifference(tracked.lastOutput(), placed.lastOutput()) <= samePlaceTolerance; },
        turn));

    tracked.plugin().setStateInformation(oldState.getData(), static_cast<int>(oldState.getSize()));
    EXPECT_TRUE(vantortest::processUntilSettled(
        {&tracked, &untracked}, noise,
        [&] { return vantortest::relativeDifference(tracked.lastOutput(), untracked.lastOutput()) == 0.0f; },
        turn))
        << vantortest::relativeDifference(tracked.lastOutput(), untracked.lastOutput());
}

INSTANTIATE_TEST_SUITE_P(Outputs, HostedHeadTrackingOnHeadphones, ::testing::Values("Binaural(HPL)", "Binaural(HRTF)"));

TEST_F(HostedHeadTracking, SpeakerOutputsIgnoreTheHead)
{
    HeadTrackedInstance tracked("Mono", "Binaural(HPL)"), placed("Mono", "Binaural(HPL)"),
        untracked("Mono", "Stereo");
    for (auto* instance : {&tracked, &untracked})
        instance->set("Panner3D_Y", 1.0f);
    placed.set("Panner3D_X", -1.0f);
    tracked.trackOn(port);
    NoiseBlocks noise(1);
    RepeatedMessage turn(sender, "/ypr", {90.0f, 0.0f, 0.0f});
    ASSERT_TRUE(settleAlike(tracked, placed, noise, turn)) << "the turn is taken on headphones";

    vantortest::setParameterText(tracked.plugin(), "OutputChannelConfig", "Stereo");
    EXPECT_TRUE(settleAlike(tracked, untracked, noise, turn, 1e-6f)) << "and ignored on speakers";
}

TEST_F(HostedHeadTracking, PacketsWithoutAnOrientationLeaveTheSoundAsItWas)
{
    HeadTrackedInstance tracked("Stereo", "Binaural(HPL)"), turned("Stereo", "Binaural(HPL)");
    tracked.trackOn(port);
    turned.set("Panner3D_YAW", radians(-30));
    NoiseBlocks noise(2);
    RepeatedMessage turn(sender, "/ypr", {30.0f, 0.0f, 0.0f});
    ASSERT_TRUE(settleAlike(tracked, turned, noise, turn));

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const auto valid = vantortest::oscMessageBytes("/ypr", {90.0f, 0.0f, 0.0f});
    const std::vector<juce::MemoryBlock> packets{
        vantortest::oscMessageBytes("/ypr", {nan, 0.0f, 0.0f}),
        vantortest::oscMessageBytes("/SceneRotator/ypr", {0.0f, -inf, 0.0f}),
        vantortest::oscMessageBytes("/yaw", {inf}),
        vantortest::oscMessageBytes("/ypr", {90.0f, 0.0f}),
        vantortest::oscMessageBytes("/ypr", {90.0f, 0.0f, 0.0f, 0.0f}),
        vantortest::oscMessageBytes("/quaternion", {0.0f, 0.0f, 0.0f, 0.0f}),
        vantortest::oscMessageBytes("/quaternion", {1.0f, 0.0f, 0.0f}),
        vantortest::oscMessageBytes("/SceneRotator/quaternions", {0.0f, nan, 0.0f, 1.0f}),
        vantortest::oscMessageBytes("/head/yaw", {90.0f}),
        juce::MemoryBlock(valid.getData(), valid.getSize() - 3), // truncated
        juce::MemoryBlock("#bundle", 8),
    };
    for (const auto& packet : packets)
    {
        sender.sendBytes(packet);
        const auto& input = noise.next();
        tracked.process(input);
        turned.process(input);
    }

    // Taken after all of the above, in order: the yaw they could have spoilt is still 30 degrees.
    turned.set("Panner3D_ROLL", radians(10));
    RepeatedMessage roll(sender, "/roll", {10.0f});
    EXPECT_TRUE(settleAlike(tracked, turned, noise, roll));
}

// 20 000 packets within a second, turning every way, while the audio runs: every block comes back
// finite and within the clip, and the last orientation sent is the one heard afterwards.
TEST_F(HostedHeadTracking, AFloodOfPacketsLeavesTheAudioRunning)
{
    HeadTrackedInstance tracked("Stereo", "Binaural(HPL)"), turned("Stereo", "Binaural(HPL)");
    tracked.trackOn(port);
    turned.set("Panner3D_YAW", radians(45));
    turned.set("Panner3D_PITCH", radians(-10));
    NoiseBlocks noise(2);

    std::atomic<bool> flooding{true};
    std::thread flood(
        [this, &flooding]
        {
            juce::Random random(7);
            const auto start = juce::Time::getMillisecondCounterHiRes();
            for (int i = 0; i < 20000; ++i)
            {
                sender.send("/ypr", {random.nextFloat() * 720.0f - 360.0f, random.nextFloat() * 180.0f - 90.0f,
                                     random.nextFloat() * 360.0f - 180.0f});
                while (juce::Time::getMillisecondCounterHiRes() < start + i * 0.05 - 2.0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            flooding = false;
        });

    vantortest::OutputFindings findings;
    int blocks = 0;
    while (flooding || blocks == 0)
    {
        findings.inspect(tracked.process(noise.next()), 2);
        ++blocks;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    flood.join();
    EXPECT_GT(blocks, 1);
    EXPECT_EQ(findings.nonFiniteSamples, 0);
    EXPECT_EQ(findings.samplesBeyondClip, 0);

    RepeatedMessage last(sender, "/ypr", {-45.0f, -10.0f, 0.0f});
    EXPECT_TRUE(settleAlike(tracked, turned, noise, last));
}

// Only one instance receives on a port; the other plays untracked, as does one whose port another
// program holds, until the port is free.
TEST_F(HostedHeadTracking, ASecondInstanceOnThePortPlaysUntracked)
{
    HeadTrackedInstance first("Mono", "Binaural(HPL)"), second("Mono", "Binaural(HPL)"),
        untracked("Mono", "Binaural(HPL)"), placed("Mono", "Binaural(HPL)");
    for (auto* instance : {&first, &second, &untracked})
        instance->set("Panner3D_Y", 1.0f);
    placed.set("Panner3D_X", -1.0f);
    first.trackOn(port);
    second.trackOn(port);
    NoiseBlocks noise(1);

    RepeatedMessage turn(sender, "/ypr", {90.0f, 0.0f, 0.0f});
    ASSERT_TRUE(vantortest::processUntilSettled(
        {&first, &second, &untracked, &placed}, noise,
        [&]
        {
            return vantortest::relativeDifference(first.lastOutput(), placed.lastOutput()) <= samePlaceTolerance &&
                   vantortest::relativeDifference(second.lastOutput(), untracked.lastOutput()) == 0.0f;
        },
        turn));
}

TEST_F(HostedHeadTracking, ATrackerEditsNothingInTheProject)
{
    HeadTrackedInstance tracked("Stereo", "Binaural(HPL)");
    tracked.trackOn(port);
    juce::MemoryBlock before;
    tracked.plugin().getStateInformation(before);
    vantortest::HostRecorder host(tracked.plugin());
    NoiseBlocks noise(2);

    // A second of a tracker at 100 Hz.
    for (int i = 0; i < 100; ++i)
    {
        sender.send("/ypr", {float(i), float(i) / 4.0f, 0.0f});
        tracked.process(noise.next());
        vantortest::pumpMessages(10);
    }
    EXPECT_EQ(host.totalValueChanges(), 0);
    EXPECT_EQ(host.totalGesturesBegun(), 0);

    juce::MemoryBlock after;
    tracked.plugin().getStateInformation(after);
    const auto envelopeBefore = vantortest::readPluginEnvelope(before);
    const auto envelopeAfter = vantortest::readPluginEnvelope(after);
    ASSERT_NE(envelopeAfter, nullptr);
    EXPECT_TRUE(envelopeAfter->isEquivalentTo(envelopeBefore.get(), false)) << "the project is unchanged";
    EXPECT_TRUE(envelopeAfter->getStringAttribute("ConfigState").contains("HeadTracking"))
        << "the settings travel with it";
}

} // namespace
