// RestoreChannelMapping and juce::getVST3InputChannelMapping (expected values derived by hand
// from JUCE 7.0.5's VST3 layout table in juce_VST3Common.h and JUCE's channel-type order).
#include "BusTestProcessor.h"

#include "layouts/RestoreChannelMapping.h"
#include "layouts/VST3InputChannelMapping.h"
#include "shared/threading/MemoryAllocationDetector.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
using juce::AudioChannelSet;
using layoutstest::BusTestProcessor;

std::vector<int> identity(int n)
{
    std::vector<int> v((size_t)n);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

std::vector<int> mappingFor(const AudioChannelSet& input)
{
    BusTestProcessor processor(input, input);
    return juce::getVST3InputChannelMapping(&processor);
}

//======================================================================================================
struct MappingCase
{
    const char* name;
    AudioChannelSet layout;
    std::vector<int> expected; // expected[j] = VST3 (host) position of JUCE channel j
};

TEST(VST3InputChannelMapping, MatchesJuceVst3Tables)
{
    const MappingCase cases[] = {
        // Identity: JUCE's order equals the VST3 order.
        {"mono", AudioChannelSet::mono(), {0}},
        {"stereo", AudioChannelSet::stereo(), {0, 1}},
        {"LCR", AudioChannelSet::createLCR(), {0, 1, 2}},
        {"LRS", AudioChannelSet::createLRS(), {0, 1, 2}},
        {"quad", AudioChannelSet::quadraphonic(), {0, 1, 2, 3}},
        {"5.0", AudioChannelSet::create5point0(), {0, 1, 2, 3, 4}},
        {"5.1", AudioChannelSet::create5point1(), {0, 1, 2, 3, 4, 5}},
        {"6.1", AudioChannelSet::create6point1(), {0, 1, 2, 3, 4, 5, 6}},
        {"7.1 SDDS", AudioChannelSet::create7point1SDDS(), {0, 1, 2, 3, 4, 5, 6, 7}},
        {"5.1.4", AudioChannelSet::create5point1point4(), identity(10)},
        {"ambisonic 1", AudioChannelSet::ambisonic(1), identity(4)},
        {"ambisonic 2", AudioChannelSet::ambisonic(2), identity(9)},
        {"ambisonic 3", AudioChannelSet::ambisonic(3), identity(16)},
        // JUCE: L R C LFE Lss Rss Lsr Rsr; VST3 k71Music: L R C LFE Lsr(Lcs) Rsr(Rcs) Lss(Sl) Rss(Sr).
        {"7.1", AudioChannelSet::create7point1(), {0, 1, 2, 3, 6, 7, 4, 5}},
        // JUCE: L R C Lss Rss Lsr Rsr; VST3 k70Music: L R C Lsr Rsr Lss Rss.
        {"7.0", AudioChannelSet::create7point0(), {0, 1, 2, 5, 6, 3, 4}},
        // JUCE: L R C LFE Lss Rss Lsr Rsr Tsl Tsr; VST3 k71_2: L R C LFE Lsr Rsr Lss Rss Tsl Tsr.
        {"7.1.2", AudioChannelSet::create7point1point2(), {0, 1, 2, 3, 6, 7, 4, 5, 8, 9}},
        // JUCE: L R C LFE Lss Rss Tfl Tfr Trl Trr Lsr Rsr; VST3 k71_4: L R C LFE Lsr Rsr Lss Rss Tfl Tfr
        // Trl Trr.
        {"7.1.4", AudioChannelSet::create7point1point4(), {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 4, 5}},
        // JUCE's VST3 code maps the wide channels of 9.1.6 only through an undefined shift: identity.
        {"9.1.6",
         AudioChannelSet::create9point1point6(),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.layout.size(), (int)c.expected.size());
        EXPECT_EQ(juce::getVST3InputChannelMapping(c.layout), c.expected);
        EXPECT_EQ(mappingFor(c.layout), c.expected);
    }
}

TEST(VST3InputChannelMapping, IsAlwaysAPermutationOfTheBusChannels)
{
    for (int n = 1; n <= 16; ++n)
        for (const auto& layout : AudioChannelSet::channelSetsWithNumberOfChannels(n))
        {
            SCOPED_TRACE(layout.getDescription().toStdString());
            auto mapping = juce::getVST3InputChannelMapping(layout);
            ASSERT_EQ((int)mapping.size(), n);
            std::sort(mapping.begin(), mapping.end());
            EXPECT_EQ(mapping, identity(n));
        }
}

TEST(VST3InputChannelMapping, SetsJuceCannotMapOneToOneGiveTheIdentity)
{
    // Discrete sets and orders above 3 have no VST3 arrangement that maps back one to one.
    EXPECT_EQ(juce::getVST3InputChannelMapping(AudioChannelSet::discreteChannels(8)), identity(8));
    EXPECT_EQ(juce::getVST3InputChannelMapping(AudioChannelSet::ambisonic(5)), identity(36));
    EXPECT_EQ(juce::getVST3InputChannelMapping(AudioChannelSet::discreteChannels(64)), identity(64));
}

TEST(VST3InputChannelMapping, AbsentOrDisabledInputBusGivesAnEmptyMapping)
{
    EXPECT_TRUE(juce::getVST3InputChannelMapping(static_cast<juce::AudioProcessor*>(nullptr)).empty());

    BusTestProcessor outputOnly(std::nullopt, AudioChannelSet::stereo());
    EXPECT_TRUE(juce::getVST3InputChannelMapping(&outputOnly).empty());

    BusTestProcessor disabledInput(AudioChannelSet::disabled(), AudioChannelSet::stereo());
    EXPECT_TRUE(juce::getVST3InputChannelMapping(&disabledInput).empty());
}

TEST(VST3InputChannelMapping, FollowsTheCurrentBusLayout)
{
    BusTestProcessor processor(AudioChannelSet::stereo(), AudioChannelSet::stereo());
    EXPECT_EQ(juce::getVST3InputChannelMapping(&processor), identity(2));

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(AudioChannelSet::create7point1());
    layout.outputBuses.add(AudioChannelSet::create7point1());
    ASSERT_TRUE(processor.setBusesLayout(layout));
    EXPECT_EQ(juce::getVST3InputChannelMapping(&processor), (std::vector<int>{0, 1, 2, 3, 6, 7, 4, 5}));
}

//======================================================================================================
juce::AudioBuffer<float> makeNumberedBuffer(int channels, int samples)
{
    juce::AudioBuffer<float> buffer(channels, samples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), (float)c, samples);
    return buffer;
}

TEST(RestoreChannelMapping, StartsEmpty)
{
    brisel::RestoreChannelMapping restore;
    EXPECT_TRUE(restore.getMapping().empty());
    EXPECT_EQ(restore.getNumChannelPointers(), 0);
}

TEST(RestoreChannelMapping, StereoInStereoOutIsTheIdentity)
{
    BusTestProcessor processor(AudioChannelSet::stereo(), AudioChannelSet::stereo());
    brisel::RestoreChannelMapping restore;
    restore.prepare(&processor);
    EXPECT_EQ(restore.getMapping(), identity(2));
    EXPECT_EQ(restore.getNumChannelPointers(), 2);

    auto buffer = makeNumberedBuffer(2, 16);
    auto view = restore.getMappingRestoredBuffer(buffer);
    ASSERT_EQ(view.getNumChannels(), 2);
    EXPECT_EQ(view.getNumSamples(), 16);
    EXPECT_EQ(view.getReadPointer(0), buffer.getReadPointer(0));
    EXPECT_EQ(view.getReadPointer(1), buffer.getReadPointer(1));
}

TEST(RestoreChannelMapping, MonoInStereoOutKeepsOutputOnlyChannels)
{
    BusTestProcessor processor(AudioChannelSet::mono(), AudioChannelSet::stereo());
    brisel::RestoreChannelMapping restore;
    restore.prepare(&processor);
    EXPECT_EQ(restore.getMapping(), identity(1));
    EXPECT_EQ(restore.getNumChannelPointers(), 2);

    auto buffer = makeNumberedBuffer(2, 8);
    auto view = restore.getMappingRestoredBuffer(buffer);
    ASSERT_EQ(view.getNumChannels(), 2);
    EXPECT_EQ(view.getReadPointer(0), buffer.getReadPointer(0));
    EXPECT_EQ(view.getReadPointer(1), buffer.getReadPointer(1));
}

TEST(RestoreChannelMapping, PointerArrayIsSizedToTheLargerMainBus)
{
    brisel::RestoreChannelMapping restore;

    BusTestProcessor stereoToMono(AudioChannelSet::stereo(), AudioChannelSet::mono());
    restore.prepare(&stereoToMono);
    EXPECT_EQ(restore.getNumChannelPointers(), 2);

    BusTestProcessor outputOnly(std::nullopt, AudioChannelSet::create5point1());
    restore.prepare(&outputOnly);
    EXPECT_TRUE(restore.getMapping().empty());
    EXPECT_EQ(restore.getNumChannelPointers(), 6);

    BusTestProcessor surround(AudioChannelSet::create7point1(), AudioChannelSet::stereo());
    restore.prepare(&surround);
    EXPECT_EQ(restore.getMapping(), (std::vector<int>{0, 1, 2, 3, 6, 7, 4, 5}));
    EXPECT_EQ(restore.getNumChannelPointers(), 8);
}

TEST(RestoreChannelMapping, ExplicitMappingWithMoreBufferChannels)
{
    // Mapping {1, 0, 2} and a 4-channel buffer: positions 0..3 hold the buffer's channels 1, 0, 2, 3.
    brisel::RestoreChannelMapping restore;
    restore.prepare({1, 0, 2}, 4);

    auto buffer = makeNumberedBuffer(4, 32);
    auto view = restore.getMappingRestoredBuffer(buffer);
    ASSERT_EQ(view.getNumChannels(), 4);
    ASSERT_EQ(view.getNumSamples(), 32);
    const int expected[] = {1, 0, 2, 3};
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_EQ(view.getReadPointer(v), buffer.getReadPointer(expected[v])) << v;
        EXPECT_EQ(view.getSample(v, 5), (float)expected[v]) << v;
    }

    // Writes go through to the original memory; nothing was copied.
    view.setSample(0, 3, 42.0f);
    EXPECT_EQ(buffer.getSample(1, 3), 42.0f);
}

TEST(RestoreChannelMapping, SevenPointOneRestoresTheHostOrder)
{
    BusTestProcessor processor(AudioChannelSet::create7point1(), AudioChannelSet::create7point1());
    brisel::RestoreChannelMapping restore;
    restore.prepare(&processor);

    auto buffer = makeNumberedBuffer(8, 4);
    auto view = restore.getMappingRestoredBuffer(buffer);
    // Host position v (VST3 L R C LFE Lcs Rcs Sl Sr) is JUCE channel juceOfHost[v].
    const int juceOfHost[] = {0, 1, 2, 3, 6, 7, 4, 5};
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ(view.getReadPointer(v), buffer.getReadPointer(juceOfHost[v])) << v;
}

TEST(RestoreChannelMapping, ZeroSampleBufferKeepsTheChannelCount)
{
    brisel::RestoreChannelMapping restore;
    restore.prepare({1, 0, 2}, 4);

    juce::AudioBuffer<float> buffer(4, 0);
    auto view = restore.getMappingRestoredBuffer(buffer);
    EXPECT_EQ(view.getNumChannels(), 4);
    EXPECT_EQ(view.getNumSamples(), 0);
}

TEST(RestoreChannelMapping, MarksTheBufferAsNotClear)
{
    brisel::RestoreChannelMapping restore;
    restore.prepare({0, 1}, 2);
    juce::AudioBuffer<float> buffer(2, 8);
    buffer.clear();
    ASSERT_TRUE(buffer.hasBeenCleared());
    auto view = restore.getMappingRestoredBuffer(buffer);
    EXPECT_FALSE(buffer.hasBeenCleared());
    EXPECT_FALSE(view.hasBeenCleared());
}

TEST(RestoreChannelMapping, OutOfContractBuffersGetTheUnmappedView)
{
    brisel::RestoreChannelMapping restore;
    restore.prepare({1, 0}, 2);

    auto tooMany = makeNumberedBuffer(3, 4); // more channels than prepared for
    auto view = restore.getMappingRestoredBuffer(tooMany);
    ASSERT_EQ(view.getNumChannels(), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(view.getReadPointer(c), tooMany.getReadPointer(c));

    auto tooFew = makeNumberedBuffer(1, 4); // the mapping points outside the buffer
    auto view1 = restore.getMappingRestoredBuffer(tooFew);
    ASSERT_EQ(view1.getNumChannels(), 1);
    EXPECT_EQ(view1.getReadPointer(0), tooFew.getReadPointer(0));
}

//======================================================================================================
// No allocation on the audio thread: operator new is watched by the project's detector; the view's
// channel-pointer array (juce::HeapBlock uses malloc, which the detector does not see) must lie inside
// the returned AudioBuffer object itself, i.e. in JUCE's preallocated channel space.
int mappingAllocationCount = 0;
void countMappingAllocation()
{
    ++mappingAllocationCount;
}

bool usesPreallocatedChannelSpace(const juce::AudioBuffer<float>& view)
{
    const auto* begin = reinterpret_cast<const char*>(&view);
    const auto* end = begin + sizeof(view);
    const auto* pointers = reinterpret_cast<const char*>(view.getArrayOfReadPointers());
    return pointers >= begin && pointers < end;
}

TEST(RestoreChannelMapping, DoesNotAllocateBelowThirtyTwoChannels)
{
    for (int channels : {1, 2, 8, 24, 31})
    {
        SCOPED_TRACE(channels);
        brisel::RestoreChannelMapping restore;
        const auto ascending = identity(channels);
        const std::vector<int> reversed(ascending.rbegin(), ascending.rend());
        restore.prepare(reversed, channels);
        auto buffer = makeNumberedBuffer(channels, 64);

        mappingAllocationCount = 0;
        bool preallocated = false;
        bool mappedCorrectly = true;
        {
            brisel::ScopedMemoryAllocationDetector detector(&countMappingAllocation);
            auto view = restore.getMappingRestoredBuffer(buffer);
            preallocated = usesPreallocatedChannelSpace(view);
            for (int v = 0; v < channels; ++v)
                mappedCorrectly =
                    mappedCorrectly && view.getReadPointer(v) == buffer.getReadPointer(channels - 1 - v);
        }
        EXPECT_EQ(mappingAllocationCount, 0);
        EXPECT_TRUE(preallocated);
        EXPECT_TRUE(mappedCorrectly);
    }
}

TEST(RestoreChannelMapping, ThirtyTwoChannelsExceedJucesPreallocatedSpace)
{
    // Documents the limit: juce::AudioBuffer keeps a null terminator after the channel pointers, so a
    // view of 32 channels no longer fits its 32-entry preallocated array and JUCE mallocs.
    brisel::RestoreChannelMapping restore;
    restore.prepare(identity(32), 32);
    auto buffer = makeNumberedBuffer(32, 4);
    auto view = restore.getMappingRestoredBuffer(buffer);
    EXPECT_FALSE(usesPreallocatedChannelSpace(view));
    EXPECT_EQ(view.getNumChannels(), 32);
}

} // namespace
