// The published source positions: scale, rotation, translation and limits, the layouts they come
// from, and when they are recomputed.
#include "StateTestProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
namespace Ids = brisel::ParameterIds;
using brisel::SpeakerLayout;
using statetest::StateTestProcessor;
using Vector = juce::Vector3D<double>;
using PositionList = std::vector<Vector>;

constexpr double halfPi = juce::MathConstants<double>::halfPi;

/** Stands in for the layout parameter, to reach layouts the product does not offer. */
struct SettableLayout : brisel::ICurrentChannelConfigProvider
{
    // The same layout is returned whichever IOType is asked for, so one field steers every query.
    SpeakerLayout::ID getCurrentChannelConfig(SpeakerLayout::IOType) const override { return input; }
    SpeakerLayout::ID input = SpeakerLayout::stereo;
};

struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

void expectPositions(const PositionList& actual, const PositionList& expected, double tolerance = 1e-6)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "channel " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "channel " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, tolerance) << "channel " << i;
    }
}

// The state member binds to processor.manager, so processor must stay declared above it, because
// members are initialised in declaration order.
class SourceGroupPositions : public ::testing::Test
{
protected:
    PositionList published() const
    {
        PositionList positions;
        state.getSourceGroupPositionListNonRealtime(positions);
        return positions;
    }

    // Capacity is reserved up front, as the audio-thread reader below also does, before calling
    // the realtime getter.
    PositionList publishedRealtime() const
    {
        PositionList positions;
        positions.reserve(24);
        state.getSourceGroupPositionListRealtime(positions);
        return positions;
    }

    // The flush lets the rebuilt position list for the new input layout be published before the
    // test reads it.
    void useStereoInput()
    {
        state.setChannelConfig(SpeakerLayout::input, SpeakerLayout::stereo);
        vantortest::flushMessageQueue();
    }

    StateTestProcessor processor;
    brisel::ApvtsManager& state = processor.manager;
};

TEST_F(SourceGroupPositions, DefaultStatePublishesTheLayoutUnchanged)
{
    expectPositions(published(), {{0.0, 0.0, 0.0}}); // the mono input has no direction
    useStereoInput();
    // A tolerance of 0 demands the exact speaker positions of the stereo layout, and the next line
    // demands that the realtime copy matches them exactly.
    expectPositions(published(), SpeakerLayout::getInitialSpeakerLayout(SpeakerLayout::stereo), 0.0);
    expectPositions(publishedRealtime(), published(), 0.0);
}

struct TransformCase
{
    const char* name;
    std::vector<std::pair<const juce::String*, float>> settings;
    // Maps each initial stereo speaker position to where that source is expected after the
    // settings apply.
    std::function<Vector(Vector)> expected; // of each stereo speaker position
};

// Width scales x, depth scales y, and position adds an offset, with each coordinate clamped at 3.
// Scaling comes first, then rotation, then translation. For example, a point (0.5, 1, 0) at width
// 2 becomes (1, 1, 0), yaw 90 turns it to (1, -1, 0), and Y = 1 moves it to (1, 0, 0), as the last
// formula gives.
TEST_F(SourceGroupPositions, ScaleRotateMoveAndLimit)
{
    const TransformCase cases[] = {
        {"width 3", {{&Ids::width, 3.0f}}, [](Vector v) { return Vector(3.0 * v.x, v.y, v.z); }},
        {"width 0 collapses onto the group's y-z plane",
         {{&Ids::width, 0.0f}, {&Ids::panner3DX, 1.0f}},
         [](Vector v) { return Vector(1.0, v.y, v.z); }},
        {"depth 2", {{&Ids::depth, 2.0f}}, [](Vector v) { return Vector(v.x, 2.0 * v.y, v.z); }},
        {"moved",
         {{&Ids::panner3DX, -1.0f}, {&Ids::panner3DY, 0.5f}, {&Ids::panner3DZ, 2.0f}},
         [](Vector v) { return Vector(v.x - 1.0, v.y + 0.5, v.z + 2.0); }},
        {"limited to the scene",
         {{&Ids::panner3DX, 3.0f}, {&Ids::panner3DY, 3.0f}, {&Ids::panner3DZ, 3.0f}},
         [](Vector v) { return Vector(std::min(v.x + 3.0, 3.0), std::min(v.y + 3.0, 3.0), 3.0); }},
        {"yaw 90 turns right",
         {{&Ids::panner3DYaw, static_cast<float>(halfPi)}},
         [](Vector v) { return Vector(v.y, -v.x, v.z); }},
        {"pitch 90 turns the front down",
         {{&Ids::panner3DPitch, static_cast<float>(halfPi)}},
         [](Vector v) { return Vector(v.x, v.z, -v.y); }},
        {"roll 90 lowers the right",
         {{&Ids::panner3DRoll, static_cast<float>(halfPi)}},
         [](Vector v) { return Vector(v.z, v.y, -v.x); }},
        {"scaled before rotated, rotated before moved",
         {{&Ids::width, 2.0f}, {&Ids::panner3DYaw, static_cast<float>(halfPi)}, {&Ids::panner3DY, 1.0f}},
         [](Vector v) { return Vector(v.y, -2.0 * v.x + 1.0, v.z); }},
    };

    const auto speakers = SpeakerLayout::getInitialSpeakerLayout(SpeakerLayout::stereo);
    for (const auto& transformCase : cases)
    {
        SCOPED_TRACE(transformCase.name);
        // A fresh processor for each case keeps settings from earlier cases from accumulating. All
        // settings are applied, then one flush publishes the result.
        StateTestProcessor fresh;
        fresh.manager.setChannelConfig(SpeakerLayout::input, SpeakerLayout::stereo);
        for (const auto& [id, value] : transformCase.settings)
            fresh.set(*id, value);
        vantortest::flushMessageQueue();

        PositionList expected;
        for (const auto& speaker : speakers)
            expected.push_back(transformCase.expected(speaker));

        PositionList positions;
        fresh.manager.getSourceGroupPositionListNonRealtime(positions);
        expectPositions(positions, expected, 1e-6);
    }
}

// A rotation change does not reach the list during the set call. The list only changes once the
// queued message has been processed.
TEST_F(SourceGroupPositions, RotationReachesTheListOneMessageLater)
{
    useStereoInput();
    const auto before = published();

    processor.set(Ids::panner3DYaw, 0.5f);
    expectPositions(published(), before, 0.0);

    vantortest::flushMessageQueue();
    EXPECT_NE(published()[0].x, before[0].x);
}

// The position manager is built here from the fixture's state, with SettableLayout supplying
// 7.1.4. Height 2 doubles only z. All 12 channels appear, including LFE, and match to 1e-12.
TEST_F(SourceGroupPositions, EveryChannelOfTheInputLayoutIncludingLfe)
{
    SettableLayout layout;
    layout.input = SpeakerLayout::surround7_1_4;
    processor.set(Ids::height, 2.0f);
    brisel::RotationMatrixManager rotation(state);
    // The constructor takes the rotation manager, the state, the layout provider, and the state
    // again, in that order.
    brisel::SourceGroupPositionManager manager(rotation, state, layout, state);

    PositionList expected;
    for (const auto& speaker : SpeakerLayout::getInitialSpeakerLayout(SpeakerLayout::surround7_1_4))
        expected.push_back({speaker.x, speaker.y, 2.0 * speaker.z});

    PositionList positions;
    manager.getPositionListNonRealtime(positions);
    EXPECT_EQ(positions.size(), 12u);
    expectPositions(positions, expected, 1e-12);
}

// The layout starts as stereo, so there are two positions. Once the input is ambisonic, an update
// keeps the old list, even though X has changed, and sends no change message. Switching back to
// stereo produces exactly one notification.
TEST_F(SourceGroupPositions, AmbisonicInputKeepsTheLastListAndSendsNothing)
{
    SettableLayout layout;
    brisel::RotationMatrixManager rotation(state);
    brisel::SourceGroupPositionManager manager(rotation, state, layout, state);
    ChangeCounter changes;
    manager.addChangeListener(&changes);
    vantortest::flushMessageQueue();

    PositionList before;
    manager.getPositionListNonRealtime(before);
    ASSERT_EQ(before.size(), 2u);
    changes.count = 0;

    layout.input = SpeakerLayout::ambisonic1st;
    processor.set(Ids::panner3DX, 2.0f);
    manager.updatePositionList();
    vantortest::flushMessageQueue();

    PositionList after;
    manager.getPositionListNonRealtime(after);
    expectPositions(after, before, 0.0);
    EXPECT_EQ(changes.count, 0);

    layout.input = SpeakerLayout::stereo;
    manager.updatePositionList();
    vantortest::flushMessageQueue();
    EXPECT_EQ(changes.count, 1);
    manager.removeChangeListener(&changes);
}

// Setting X from another thread leaves the published list untouched until the message queue runs.
// After that, every source is shifted by the new X of 1.0.
TEST_F(SourceGroupPositions, AutomationFromAnotherThreadOnlyPostsTheUpdate)
{
    useStereoInput();
    const auto before = published();

    auto* x = state.getParameter(Ids::panner3DX);
    std::thread automation([x] { x->setValueNotifyingHost(x->convertTo0to1(1.0f)); });
    automation.join();
    expectPositions(published(), before, 0.0);

    vantortest::flushMessageQueue();
    EXPECT_NEAR(published()[0].x, before[0].x + 1.0, 1e-6);
}

// An audio thread reads the realtime list repeatedly while the main thread moves X 5000 times. A
// mixed list would show a wrong size, spacing or y value.
TEST_F(SourceGroupPositions, RealtimeReaderNeverSeesATornList)
{
    useStereoInput();
    const auto speakers = SpeakerLayout::getInitialSpeakerLayout(SpeakerLayout::stereo);
    const auto spacing = speakers[1].x - speakers[0].x;

    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, tornReads{0};
    std::thread audio(
        [&]
        {
            PositionList positions;
            positions.reserve(24);
            while (!done.load())
            {
                state.getSourceGroupPositionListRealtime(positions);
                // Both sources move together; entries from two different lists would break this.
                if (positions.size() != 2 || std::abs((positions[1].x - positions[0].x) - spacing) > 1e-9 ||
                    positions[0].y != positions[1].y)
                    ++tornReads;
                ++reads;
            }
        });

    // The fixed seed makes the sequence of X values the same on every run.
    juce::Random random(7);
    for (int update = 0; update < 5000; ++update)
        processor.set(Ids::panner3DX, random.nextFloat() * 4.0f - 2.0f);
    // The main thread waits for at least 1000 reads, so the check covers enough reads even if the
    // audio thread started late.
    while (reads.load() < 1000)
        std::this_thread::yield();
    done = true;
    audio.join();

    EXPECT_EQ(tornReads.load(), 0) << "of " << reads.load() << " reads";
}

// The update is posted from another thread, then the processor is destroyed before the queue is
// flushed. The flush must run without touching the freed managers. The test passes simply by
// reaching SUCCEED without a crash.
TEST_F(SourceGroupPositions, DestroyedWithUpdatesStillQueued)
{
    auto doomed = std::make_unique<StateTestProcessor>();
    auto* x = doomed->manager.getParameter(Ids::panner3DX);
    std::thread automation([x] { x->setValueNotifyingHost(0.9f); });
    automation.join();

    doomed.reset();
    vantortest::flushMessageQueue(); // the posted updates find their managers gone
    SUCCEED();
}

} // namespace
