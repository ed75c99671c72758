// The state controller's write faces: link rules, gestures, layouts and what it does with bad input.
#include "StateTestProcessor.h"
#include "shared/threading/MemoryAllocationDetector.h"
#include "support/CountAllocations.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
namespace Ids = brisel::ParameterIds;
using brisel::DistanceAttenuationType;
using brisel::SpeakerLayout;
using statetest::StateTestProcessor;

/** Records what the host would be told. */
struct HostRecorder : juce::AudioProcessorListener
{
    // Changes are kept in arrival order with the parameter's index and normalised value.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back({index, value});
    }
    // Processor-wide changes are ignored; only parameter values and gestures are recorded.
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        gestureBegins.push_back(index);
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        gestureEnds.push_back(index);
    }

    std::vector<std::pair<int, float>> changes;
    std::vector<int> gestureBegins, gestureEnds;
};

class Controller : public ::testing::Test
{
protected:
    // The recorder is attached before any test body runs and detached before the members are
    // destroyed.
    Controller() { processor.addListener(&host); }
    ~Controller() override { processor.removeListener(&host); }

    float ranged(const juce::String& id) const { return state.getRangedParameterValue(id); }
    // The whole state serialised to XML, so comparing two snapshots catches a change to any
    // parameter.
    juce::String savedTree() { return state.apvts.copyState().toXmlString(); }

    StateTestProcessor processor;
    // Refers into processor, so processor must stay declared before it for the reference to bind
    // to a constructed object.
    brisel::ApvtsManager& state = processor.manager;
    HostRecorder host;
};

TEST_F(Controller, UnknownIdentifiersReadNeutralAndChangeNothing)
{
    const juce::String unknown = "NoSuchParameter";
    EXPECT_EQ(state.getParameter(unknown), nullptr);
    EXPECT_EQ(state.getRangedParameterValue(unknown), 0.0f);
    EXPECT_EQ(state.getRangedParameterIntValue(unknown), 0);
    EXPECT_EQ(state.getNormalizedParameterValue(unknown), 0.0f);
    EXPECT_EQ(state.getTextParameterValue(unknown), "");
    EXPECT_EQ(state.getDefaultParameterValue(unknown), 0.0f);
    EXPECT_FALSE(state.getBoolParameterValue(unknown));
    EXPECT_EQ(state.getRangedParameterHandle(unknown), nullptr);
    // Unlike every other read, availability of an unknown identifier answers true.
    EXPECT_TRUE(state.isParameterAvailable(unknown));

    // With every link on, a setter that ignored the identifier would still move the linked ones.
    for (const auto* link :
         {&Ids::widthHeightLink, &Ids::heightDepthLink, &Ids::depthWidthLink, &Ids::distanceAttLink})
        state.setBoolValueNotifyingHost(*link, true);
    // Taken after the links are switched on, so only the calls below can make it differ.
    const auto before = savedTree();
    // Drops the link changes, so only changes made by the calls below can fill the list.
    host.changes.clear();

    state.beginChangeGesture(unknown);
    state.setValueNotifyingHost(unknown, 0.3f);
    state.setBoolValueNotifyingHost(unknown, true);
    state.setParameterWithRangedValue(unknown, 2.0f);
    state.setParameterWithRangedValue(unknown, 2);
    state.setAttStart(unknown, 2.0f);
    state.setAttEnd(unknown, 2.0f);
    state.setAttCurve(unknown, DistanceAttenuationType::linear);
    state.setScales(unknown, 0.2f);
    // The remaining three calls use known identifiers with the wrong setter or, last, an enum
    // value outside the curve's range; each must also be ignored.
    state.setScales(Ids::panner3DX, 0.2f); // a known parameter that is no scale
    state.setAttStart(Ids::distanceGainAttEnd, 0.5f);
    state.setAttCurve(Ids::distanceGainAttCurve, static_cast<DistanceAttenuationType>(7));
    state.endChangeGesture(unknown);

    EXPECT_EQ(savedTree(), before);
    EXPECT_TRUE(host.changes.empty());
    // Even the begin call for an unknown identifier reaches no host.
    EXPECT_TRUE(host.gestureBegins.empty());
}

TEST_F(Controller, NormalisedValuesAreLimitedBeforeTheHostSeesThem)
{
    state.setValueNotifyingHost(Ids::width, 1.7f);
    state.setValueNotifyingHost(Ids::height, -0.5f);
    state.setValueNotifyingHost(Ids::depth, std::nanf(""));
    state.setValueNotifyingHost(Ids::panner3DY, std::numeric_limits<float>::infinity());

    // 1.7 is limited to 1, the top of width's range, which is 3; -0.5 is limited to 0. The NaN and
    // the infinity leave depth and Y as they were.
    EXPECT_EQ(ranged(Ids::width), 3.0f);
    EXPECT_EQ(ranged(Ids::height), 0.0f);
    EXPECT_EQ(ranged(Ids::depth), 1.0f);
    EXPECT_EQ(ranged(Ids::panner3DY), 0.0f);
    // Only the two finite values are sent, already limited to 0..1: width at index 9 and height at
    // index 10.
    ASSERT_EQ(host.changes.size(), 2u);
    EXPECT_EQ(host.changes[0], std::make_pair(9, 1.0f));
    EXPECT_EQ(host.changes[1], std::make_pair(10, 0.0f));
}

TEST_F(Controller, SetPositionSendsNormalisedCoordinatesLimitedToTheScene)
{
    // 3 is the top of X's range, so it normalises to 1; Y at 0 sits mid-range at 0.5.
    state.setPosition({3.0, 0.0, 0.0});
    EXPECT_EQ(state.getNormalizedParameterValue(Ids::panner3DX), 1.0f);
    EXPECT_EQ(state.getNormalizedParameterValue(Ids::panner3DY), 0.5f);

    state.setPosition({4.0, -1.5, -7.0});
    // X at 4 and Z at -7 are limited to the scene's edges, 3 and -3.
    EXPECT_EQ(state.getX(), 3.0f);
    // -1.5 lies inside the range but may not survive the round trip through the normalised value
    // exactly, hence the float comparison.
    EXPECT_FLOAT_EQ(state.getY(), -1.5f);
    EXPECT_EQ(state.getZ(), -3.0f);
    const auto position = state.getPosition();
    EXPECT_EQ(position.x, 3.0);
    // The position is built from the same stored value getY reads, so here the match is exact.
    EXPECT_EQ(position.y, static_cast<double>(state.getY()));
    EXPECT_EQ(position.z, -3.0);
}

TEST_F(Controller, RangedSettersAndTheIntegerParameter)
{
    state.setParameterWithRangedValue(Ids::transcodingOrder, 3);
    EXPECT_EQ(state.getRangedParameterIntValue(Ids::transcodingOrder), 3);
    EXPECT_EQ(state.getTextParameterValue(Ids::transcodingOrder), "3");

    // The integer overload on a parameter that is not an integer changes nothing, so width stays
    // at 1.
    state.setParameterWithRangedValue(Ids::width, 2); // not an integer parameter
    EXPECT_EQ(ranged(Ids::width), 1.0f);

    state.setParameterWithRangedValue(Ids::masterGain, -6.5f);
    EXPECT_FLOAT_EQ(ranged(Ids::masterGain), -6.5f);
    // The text form carries the dB unit after the value.
    EXPECT_EQ(state.getTextParameterValue(Ids::masterGain), "-6.5dB");
}

TEST_F(Controller, GesturesCoverTheRightParametersInOrder)
{
    struct GestureCase
    {
        std::function<void(brisel::ApvtsManager&)> begin, end;
        std::vector<int> indices;
    };
    // Position, azimuth, elevation and radius gestures all cover indices 3, 4 and 5; the scales
    // cover 9 to 11; the input and output layouts cover 22 and 23; master gain covers 1.
    const GestureCase cases[] = {
        {[](auto& s) { s.beginPositionChange(); }, [](auto& s) { s.endPositionChange(); }, {3, 4, 5}},
        {[](auto& s) { s.beginAzChange(); }, [](auto& s) { s.endAzChange(); }, {3, 4, 5}},
        {[](auto& s) { s.beginElChange(); }, [](auto& s) { s.endElChange(); }, {3, 4, 5}},
        {[](auto& s) { s.beginRadiusChange(); }, [](auto& s) { s.endRadiusChange(); }, {3, 4, 5}},
        {[](auto& s) { s.beginScalesChange(); }, [](auto& s) { s.endScalesChange(); }, {9, 10, 11}},
        {[](auto& s) { s.beginChannelConfigChange(SpeakerLayout::input); },
         [](auto& s) { s.endChannelConfigChange(SpeakerLayout::input); },
         {22}},
        {[](auto& s) { s.beginChannelConfigChange(SpeakerLayout::output); },
         [](auto& s) { s.endChannelConfigChange(SpeakerLayout::output); },
         {23}},
        {[](auto& s) { s.beginChangeGesture(Ids::masterGain); },
         [](auto& s) { s.endChangeGesture(Ids::masterGain); },
         {1}},
    };

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        host.gestureBegins.clear();
        host.gestureEnds.clear();
        cases[i].begin(state);
        cases[i].end(state);
        // Begins and ends must both arrive in the listed order.
        EXPECT_EQ(host.gestureBegins, cases[i].indices) << "case " << i;
        EXPECT_EQ(host.gestureEnds, cases[i].indices) << "case " << i;
    }
}

TEST_F(Controller, ChannelConfigIsSetByLayoutAndReadByLabel)
{
    // These are the layouts a fresh state starts with.
    EXPECT_EQ(state.getCurrentChannelConfig(SpeakerLayout::input), SpeakerLayout::monoInput);
    EXPECT_EQ(state.getCurrentChannelConfig(SpeakerLayout::output), SpeakerLayout::binaural);

    state.setChannelConfig(SpeakerLayout::input, SpeakerLayout::stereo);
    state.setChannelConfig(SpeakerLayout::output, SpeakerLayout::stereo);
    // The text value is the layout's label.
    EXPECT_EQ(state.getTextParameterValue(Ids::inputChannelConfig), "Stereo");
    EXPECT_EQ(state.getCurrentChannelConfig(SpeakerLayout::input), SpeakerLayout::stereo);
    EXPECT_EQ(state.getCurrentChannelConfig(SpeakerLayout::output), SpeakerLayout::stereo);

    // "Mono" reads back as the side's own mono layout.
    state.setChannelConfig(SpeakerLayout::output, SpeakerLayout::mono);
    EXPECT_EQ(state.getCurrentChannelConfig(SpeakerLayout::output), SpeakerLayout::mono);

    // A layout the side does not offer selects its first one.
    state.setChannelConfig(SpeakerLayout::output, SpeakerLayout::binaural);
    state.setChannelConfig(SpeakerLayout::output, SpeakerLayout::surround5_1);
    EXPECT_EQ(state.getCurrentChannelConfig(SpeakerLayout::output), SpeakerLayout::mono);
}

// What the audio thread reads every block: a ranged value through its handle and both layouts through
// the choice index, each following a host's change at once, without a lookup that could use the heap.
TEST_F(Controller, HandlesAndLayoutsFollowTheHostAtOnceWithoutHeapUse)
{
    // The handle is looked up once and then read directly, as the audio thread would.
    const auto* gain = state.getRangedParameterHandle(Ids::masterGain);
    ASSERT_NE(gain, nullptr);
    for (const auto decibels : {-12.0f, 0.0f, 7.5f})
    {
        state.setParameterWithRangedValue(Ids::masterGain, decibels);
        EXPECT_EQ(gain->load(), state.getRangedParameterValue(Ids::masterGain));
        // NEAR, since the parameter range may snap the value slightly.
        EXPECT_NEAR(gain->load(), decibels, 0.01f);
    }

    for (const auto io : {SpeakerLayout::input, SpeakerLayout::output})
    {
        const auto& id = io == SpeakerLayout::input ? Ids::inputChannelConfig : Ids::outputChannelConfig;
        auto* choice = dynamic_cast<juce::AudioParameterChoice*>(state.getParameter(id));
        ASSERT_NE(choice, nullptr);
        for (int index = 0; index < choice->choices.size(); ++index)
        {
            // Each choice is selected through the generic normalised path a host would use.
            choice->setValueNotifyingHost(choice->convertTo0to1(float(index)));
            auto layout = SpeakerLayout::invalid;
            // countAllocations must see no heap use while the layout is read.
            EXPECT_EQ(brisel::test::countAllocations([&] { layout = state.getCurrentChannelConfig(io); }), 0);
            // getID maps the chosen label and the side to the expected layout.
            EXPECT_EQ(layout, SpeakerLayout::getID(choice->choices[index], io)) << choice->choices[index];
        }
    }
}

struct AttenuationCase
{
    const char* name;
    bool link;
    bool isStart; // setAttStart, else setAttEnd
    // Refers to the identifier constants themselves, which outlive the case table.
    const juce::String& id;
    float value;
    float preset[4];   // gain start, gain end, EQ start, EQ end
    float expected[4]; // the same four afterwards
};

TEST_F(Controller, AttenuationStartStaysBelowEndAndFollowsTheLink)
{
    // In the first case, 4 for the EQ start exceeds the EQ end of 3. It becomes 3 - 0.0001 =
    // 2.9999, and the link copies that value to the gain start although the gain end is 5. An end
    // below its start is raised to start + 0.0001, and a start is never pushed below 0.
    const AttenuationCase cases[] = {
        {"linked start limited by its own end",
         true,
         true,
         Ids::distanceEqGainAttStart,
         4.0f,
         {1.0f, 5.0f, 1.0f, 3.0f},
         {2.9999f, 5.0f, 2.9999f, 3.0f}},
        {"unlinked start moves alone",
         false,
         true,
         Ids::distanceGainAttStart,
         2.0f,
         {1.0f, 5.0f, 1.0f, 5.0f},
         {2.0f, 5.0f, 1.0f, 5.0f}},
        {"start equal to end",
         false,
         true,
         Ids::distanceGainAttStart,
         3.0f,
         {1.0f, 3.0f, 1.0f, 5.0f},
         {2.9999f, 3.0f, 1.0f, 5.0f}},
        {"unlinked end limited by its start",
         false,
         false,
         Ids::distanceGainAttEnd,
         0.5f,
         {1.0f, 5.0f, 2.0f, 5.0f},
         {1.0f, 1.0001f, 2.0f, 5.0f}},
        {"linked end moves both",
         true,
         false,
         Ids::distanceGainAttEnd,
         4.0f,
         {1.0f, 5.0f, 2.0f, 6.0f},
         {1.0f, 4.0f, 2.0f, 4.0f}},
        {"linked end consults only its own kind",
         true,
         false,
         Ids::distanceEqGainAttEnd,
         0.5f,
         {2.0f, 5.0f, 1.0f, 6.0f},
         {2.0f, 1.0001f, 1.0f, 1.0001f}},
        {"start at an end of 0 is limited to 0",
         false,
         true,
         Ids::distanceGainAttStart,
         1.0f,
         {0.0f, 0.0f, 1.0f, 5.0f},
         {0.0f, 0.0f, 1.0f, 5.0f}},
    };
    const juce::String* ids[] = {&Ids::distanceGainAttStart, &Ids::distanceGainAttEnd,
                                 &Ids::distanceEqGainAttStart, &Ids::distanceEqGainAttEnd};

    for (const auto& attenuationCase : cases)
    {
        SCOPED_TRACE(attenuationCase.name);
        state.setBoolValueNotifyingHost(Ids::distanceAttLink, attenuationCase.link);
        for (size_t i = 0; i < 4; ++i)
            processor.set(*ids[i], attenuationCase.preset[i]);

        if (attenuationCase.isStart)
            state.setAttStart(attenuationCase.id, attenuationCase.value);
        else
            state.setAttEnd(attenuationCase.id, attenuationCase.value);

        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(ranged(*ids[i]), attenuationCase.expected[i], 2e-6f) << *ids[i];
    }
}

TEST_F(Controller, AttenuationCurveFollowsTheLink)
{
    state.setAttCurve(Ids::distanceEqGainAttCurve, DistanceAttenuationType::off);
    EXPECT_EQ(state.getTextParameterValue(Ids::distanceEqGainAttCurve), "Off");
    EXPECT_EQ(state.getRangedParameterIntValue(Ids::distanceEqGainAttCurve), 0);
    // Unlinked, the gain curve keeps its starting curve.
    EXPECT_EQ(state.getTextParameterValue(Ids::distanceGainAttCurve), "Cosine");

    state.setBoolValueNotifyingHost(Ids::distanceAttLink, true);
    state.setAttCurve(Ids::distanceGainAttCurve, DistanceAttenuationType::linear);
    // Curve indices: off is 0 and linear is 1; with the link on, both curves take the new one.
    EXPECT_EQ(state.getRangedParameterIntValue(Ids::distanceGainAttCurve), 1);
    EXPECT_EQ(state.getRangedParameterIntValue(Ids::distanceEqGainAttCurve), 1);
}

struct ScaleCase
{
    bool widthHeight, heightDepth, depthWidth;
    const juce::String& id;
    bool moves[3]; // Width, Height, Depth
};

TEST_F(Controller, ScalesFollowTheirLinks)
{
    // Width-height joins width and height, height-depth joins height and depth, and depth-width
    // joins depth and width; with two links on, any scale moves all three.
    const ScaleCase cases[] = {
        {false, false, false, Ids::width, {true, false, false}},
        {true, false, false, Ids::depth, {false, false, true}},
        {true, false, false, Ids::height, {true, true, false}},
        {true, false, false, Ids::width, {true, true, false}},
        {false, true, false, Ids::width, {true, false, false}},
        {false, true, false, Ids::height, {false, true, true}},
        {false, true, false, Ids::depth, {false, true, true}},
        {false, false, true, Ids::height, {false, true, false}},
        {false, false, true, Ids::depth, {true, false, true}},
        {true, true, false, Ids::width, {true, true, true}},
        {false, true, true, Ids::height, {true, true, true}},
        {true, true, true, Ids::depth, {true, true, true}},
    };
    const juce::String* scales[] = {&Ids::width, &Ids::height, &Ids::depth};

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const auto& scaleCase = cases[i];
        state.setBoolValueNotifyingHost(Ids::widthHeightLink, scaleCase.widthHeight);
        state.setBoolValueNotifyingHost(Ids::heightDepthLink, scaleCase.heightDepth);
        state.setBoolValueNotifyingHost(Ids::depthWidthLink, scaleCase.depthWidth);
        for (const auto* scale : scales)
            processor.set(*scale, 1.0f);

        state.setScales(scaleCase.id, 0.5f);

        // The count equals the number of link switches that are on.
        EXPECT_EQ(state.getLinkedScaleCount(),
                  int(scaleCase.widthHeight) + int(scaleCase.heightDepth) + int(scaleCase.depthWidth));
        for (size_t axis = 0; axis < 3; ++axis)
            EXPECT_EQ(ranged(*scales[axis]), scaleCase.moves[axis] ? 1.5f : 1.0f)
                << "case " << i << ", " << *scales[axis];
    }
}

TEST_F(Controller, AvailabilityFollowsTheChosenLayouts)
{
    struct LayoutCase
    {
        SpeakerLayout::ID input, output;
        bool scales, height, rotation, transcodingOrder, density;
    };
    // With these layouts, height is never available. Scales and rotation follow a stereo input,
    // while transcoding order and the channel gains follow a stereo or mono output.
    const LayoutCase cases[] = {
        {SpeakerLayout::monoInput, SpeakerLayout::binaural, false, false, false, false, false},
        {SpeakerLayout::stereo, SpeakerLayout::binaural, true, false, true, false, false},
        {SpeakerLayout::stereo, SpeakerLayout::stereo, true, false, true, true, true},
        {SpeakerLayout::monoInput, SpeakerLayout::mono, false, false, false, true, true},
    };

    for (const auto& layoutCase : cases)
    {
        SCOPED_TRACE(juce::String(layoutCase.input) + " -> " + juce::String(layoutCase.output));
        state.setChannelConfig(SpeakerLayout::input, layoutCase.input);
        state.setChannelConfig(SpeakerLayout::output, layoutCase.output);

        EXPECT_EQ(state.isParameterAvailable(Ids::width), layoutCase.scales);
        EXPECT_EQ(state.isParameterAvailable(Ids::depth), layoutCase.scales);
        EXPECT_EQ(state.isParameterAvailable(Ids::height), layoutCase.height);
        EXPECT_EQ(state.isParameterAvailable(Ids::panner3DYaw), layoutCase.rotation);
        EXPECT_EQ(state.isParameterAvailable(Ids::transcodingOrder), layoutCase.transcodingOrder);
        EXPECT_EQ(state.isParameterAvailable(Ids::wChannelGain), layoutCase.density);
        EXPECT_TRUE(state.isParameterAvailable(Ids::masterGain));
        EXPECT_TRUE(state.isAzimuthAvailable());
        EXPECT_TRUE(state.isElevationAvailable());
        EXPECT_TRUE(state.isRadiusAvailable());
    }
}

TEST_F(Controller, AudioThreadReadsDoNotAllocate)
{
    // A stereo input gives the position list two entries.
    state.setChannelConfig(SpeakerLayout::input, SpeakerLayout::stereo);
    std::vector<juce::Vector3D<double>> positions;
    // Enough capacity for 24 sources, so copying positions needs no allocation.
    positions.reserve(24);
    float sink = 0.0f;

    // A captureless lambda can only reach a variable with static storage; thread_local keeps it to
    // this thread.
    static thread_local int heapCalls = 0;
    heapCalls = 0;
    {
        brisel::ScopedMemoryAllocationDetector detector([] { ++heapCalls; });
        sink += state.getRangedParameterValue(Ids::masterGain);
        sink += static_cast<float>(state.getRangedParameterIntValue(Ids::transcodingOrder));
        sink += state.getNormalizedParameterValue(Ids::wChannelGain);
        sink += state.getBoolParameterValue(Ids::distanceAttLink) ? 1.0f : 0.0f;
        sink += static_cast<float>(state.getPosition().x);
        sink += static_cast<float>(state.getCurrentChannelConfig(SpeakerLayout::input));
        sink += static_cast<float>(state.getCurrentChannelConfig(SpeakerLayout::output));
        state.getSourceGroupPositionListRealtime(positions);
        sink += state.getDistanceAttenuationParams()[0].gain.load();
    }
    EXPECT_EQ(heapCalls, 0);
    EXPECT_EQ(positions.size(), 2u);
    // Every read feeds sink and the result is checked, so none of the reads goes unused.
    EXPECT_GT(sink, 0.0f);
}

} // namespace
