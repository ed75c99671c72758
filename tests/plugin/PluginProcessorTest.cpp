// The plug-in processor used directly: bus negotiation, metering order and change broadcasts.
#include "plugin/PluginProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using brisel::SpeakerLayout;
using brisel::VantorAudioProcessor;
using juce::AudioChannelSet;

// Builds a layout with exactly one input bus and one output bus, the only shape the tests in this
// file hand to the processor's bus checks.
juce::AudioProcessor::BusesLayout makeLayout(const AudioChannelSet& input, const AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(input);
    layout.outputBuses.add(output);
    return layout;
}

// Counts broadcasts from whatever broadcaster it is registered with. JUCE delivers change
// callbacks asynchronously on the message thread, so a test has to pump messages before it reads
// count.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// Sets rate and block size before prepareToPlay, in the order a host does, so that
// getCurrentSampleRate and getCurrentBlockSize already return the new values while preparation
// runs.
void prepareAsHostDoes(VantorAudioProcessor& processor, double sampleRate, int blockSize)
{
    processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);
}

// The processor has one fixed program. Selecting an out-of-range index and renaming program 0 must
// both leave index 0 and the name "Default" unchanged.
TEST(Processor, HasOneNamedProgram)
{
    VantorAudioProcessor processor;
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_EQ(processor.getProgramName(0), "Default");
    processor.setCurrentProgram(3);
    processor.changeProgramName(0, "Renamed");
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_EQ(processor.getProgramName(0), "Default");
}

TEST(Processor, PreferredListsFollowTheBusWidth)
{
    VantorAudioProcessor processor;
    ChangeCounter changes;
    // The processor is also an IAudioStateProvider with its own listeners (see
    // PrepareBroadcastsTheAudioState), so the cast chooses which broadcaster this counter hears.
    static_cast<brisel::IPreferredChannelConfigProvider&>(processor).addChangeListener(&changes);

    // Mono in and mono out narrows each preferred list to a single ID. The IDs are compared only
    // as values.
    ASSERT_TRUE(processor.setBusesLayout(makeLayout(AudioChannelSet::mono(), AudioChannelSet::mono())));
    EXPECT_EQ(processor.getPreferredChannelConfigList(SpeakerLayout::input),
              (std::set<SpeakerLayout::ID>{SpeakerLayout::ID(2)}));
    EXPECT_EQ(processor.getPreferredChannelConfigList(SpeakerLayout::output),
              (std::set<SpeakerLayout::ID>{SpeakerLayout::ID(1)}));
    // An accepted layout change must broadcast exactly once. The wait is bounded by 1000 because
    // the callback arrives asynchronously.
    EXPECT_TRUE(vantortest::pumpMessagesUntil([&] { return changes.count == 1; }, 1000));

    // Widening to stereo grows both lists: the input list gains a second ID and the output list
    // goes from one ID to four. The counter must then reach 2, so the second change also
    // broadcasts exactly once.
    ASSERT_TRUE(processor.setBusesLayout(makeLayout(AudioChannelSet::stereo(), AudioChannelSet::stereo())));
    EXPECT_EQ(processor.getPreferredChannelConfigList(SpeakerLayout::input),
              (std::set<SpeakerLayout::ID>{SpeakerLayout::ID(2), SpeakerLayout::ID(3)}));
    EXPECT_EQ(
        processor.getPreferredChannelConfigList(SpeakerLayout::output),
        (std::set<SpeakerLayout::ID>{SpeakerLayout::ID(1), SpeakerLayout::ID(3), SpeakerLayout::ID(4),
                                     SpeakerLayout::ID(58)}));
    EXPECT_TRUE(vantortest::pumpMessagesUntil([&] { return changes.count == 2; }, 1000));

    // changes is declared after processor, so it is destroyed first; removing it here keeps the
    // processor from holding a dangling listener when it destructs.
    static_cast<brisel::IPreferredChannelConfigProvider&>(processor).removeChangeListener(&changes);
}

TEST(Processor, RefusedLayoutBroadcastsNothing)
{
    VantorAudioProcessor processor;
    ChangeCounter changes;
    static_cast<brisel::IPreferredChannelConfigProvider&>(processor).addChangeListener(&changes);

    // An LCR input is refused and setBusesLayout returns false. After 30 rounds of pumping the
    // counter must still be zero, so a refused layout sends no change message.
    EXPECT_FALSE(
        processor.setBusesLayout(makeLayout(AudioChannelSet::createLCR(), AudioChannelSet::stereo())));
    vantortest::pumpMessages(30);
    EXPECT_EQ(changes.count, 0);

    static_cast<brisel::IPreferredChannelConfigProvider&>(processor).removeChangeListener(&changes);
}

// One row of the bus table: the channel counts of the single input and output bus, and whether
// checkBusesLayoutSupported should accept that pair as a plug-in and as a standalone application.
struct StandaloneBusCase
{
    int inputs;
    int outputs;
    bool acceptedAsPlugin;
    bool acceptedStandalone;
};

class ProcessorBusBounds : public ::testing::TestWithParam<StandaloneBusCase>
{
};

// Exists only to make createInstance non-null, because JUCEApplicationBase::isStandaloneApp tests
// exactly that. The processor then applies its standalone rules without any application object
// being created.
juce::JUCEApplicationBase* createNoApplication()
{
    return nullptr;
}

TEST_P(ProcessorBusBounds, LowerBoundsApplyOnlyAsPlugin)
{
    const auto& busCase = GetParam();
    // canonicalChannelSet maps a count to JUCE's default set of that width: 1 gives mono, 2 gives
    // stereo, 3 gives LCR, and 0 gives an empty set, which is how the zero rows get no input or no
    // output.
    const auto layout = makeLayout(AudioChannelSet::canonicalChannelSet(busCase.inputs),
                                   AudioChannelSet::canonicalChannelSet(busCase.outputs));
    VantorAudioProcessor processor;

    EXPECT_EQ(processor.checkBusesLayoutSupported(layout), busCase.acceptedAsPlugin);

    juce::JUCEApplicationBase::createInstance = &createNoApplication;
    EXPECT_EQ(processor.checkBusesLayoutSupported(layout), busCase.acceptedStandalone);
    // createInstance is a process-wide static. Clearing it keeps later tests in the same binary
    // from being treated as a standalone app.
    juce::JUCEApplicationBase::createInstance = nullptr;
}

// Width decides, not channel kind. Two discrete channels pass like stereo, and discrete mono in
// with zeroth-order ambisonic out (one channel) passes like mono.
TEST(Processor, TwoChannelsOfAnyKindCountAsStereo)
{
    VantorAudioProcessor processor;
    EXPECT_TRUE(processor.checkBusesLayoutSupported(
        makeLayout(AudioChannelSet::discreteChannels(2), AudioChannelSet::discreteChannels(2))));
    EXPECT_TRUE(processor.checkBusesLayoutSupported(
        makeLayout(AudioChannelSet::discreteChannels(1), AudioChannelSet::ambisonic(0))));
}

// Read each row as inputs, outputs, plug-in, standalone. 1/1 and 2/1 pass both ways. 0/2 and 2/0
// pass only standalone, so the lower bound of one channel per bus holds only as a plug-in. 3/2 and
// 2/3 fail both ways, so the bound of two channels holds everywhere.
INSTANTIATE_TEST_SUITE_P(
    Counts, ProcessorBusBounds,
    ::testing::Values(StandaloneBusCase{1, 1, true, true}, StandaloneBusCase{2, 1, true, true},
                      StandaloneBusCase{0, 2, false, true}, StandaloneBusCase{2, 0, false, true},
                      StandaloneBusCase{3, 2, false, false}, StandaloneBusCase{2, 3, false, false}));

// One prepare must bring exactly one audio-state broadcast, and afterwards the processor reports
// the rate and block size it was given.
TEST(Processor, PrepareBroadcastsTheAudioState)
{
    VantorAudioProcessor processor;
    ChangeCounter changes;
    static_cast<brisel::IAudioStateProvider&>(processor).addChangeListener(&changes);

    prepareAsHostDoes(processor, 44100.0, 256);
    EXPECT_TRUE(vantortest::pumpMessagesUntil([&] { return changes.count == 1; }, 1000));
    EXPECT_EQ(processor.getCurrentSampleRate(), 44100.0);
    EXPECT_EQ(processor.getCurrentBlockSize(), 256);

    static_cast<brisel::IAudioStateProvider&>(processor).removeChangeListener(&changes);
}

// Each test starts prepared at 48000 Hz with 512-sample blocks. The helpers pass an empty MIDI
// buffer and read the output peak meter.
class PreparedProcessor : public ::testing::Test
{
protected:
    void SetUp() override { prepareAsHostDoes(processor, 48000.0, 512); }

    void process(juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock(buffer, midi);
    }

    // The levels come from the meter's timer, so they trail processBlock until messages have been
    // pumped.
    juce::Array<float> outputPeaks()
    {
        juce::Array<float> levels;
        processor.getOutputPeakLevels(levels);
        return levels;
    }

    VantorAudioProcessor processor;
};

TEST_F(PreparedProcessor, MetersTheOutputBeforeTheClip)
{
    // The input is a square wave of ±40 that flips sign each block, far above the clip. The loop
    // stops when an output sample reaches 2, or after 200 blocks if the graph never fades in.
    juce::AudioBuffer<float> buffer(2, 512);
    float loudestOut = 0.0f;
    for (int block = 0; block < 200 && loudestOut < 2.0f; ++block) // until the graph has faded in
    {
        vantortest::pumpMessages(5);
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(channel),
                                              block % 2 == 0 ? 40.0f : -40.0f, 512);
        process(buffer);
        loudestOut = juce::jmax(loudestOut, buffer.getMagnitude(0, 512));
    }
    // The output must peak at exactly 2.0: with ±40 going in, the clip keeps the output at ±2.
    EXPECT_EQ(loudestOut, 2.0f);

    // Keep the level up while the meter's timer catches up (its queue holds one 30 ms window).
    for (int block = 0; block < 10; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(channel),
                                              block % 2 == 0 ? 40.0f : -40.0f, 512);
        process(buffer);
        vantortest::pumpMessages(20);
    }

    // The meter saw the graph's output before the clip.
    ASSERT_TRUE(vantortest::pumpMessagesUntil([&] { return outputPeaks()[0] > 2.0f; }, 2000));
    // Both meter channels must read above 2. That only happens if metering takes the graph's
    // output before the clip limits it to 2.
    EXPECT_GT(outputPeaks()[1], 2.0f);
}

// The input meter shows what the graph hears: samples that are not finite are zeroed before both.
TEST_F(PreparedProcessor, InputMeterNeverSeesANonFiniteSample)
{
    juce::AudioBuffer<float> buffer(2, 512);
    juce::Array<float> peaks, rms;
    float loudestPeak = 0.0f;
    for (int block = 0; block < 40 && loudestPeak < 0.25f; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(channel), 0.25f, 512);
        // Every block carries one NaN in channel 0 and one infinity in channel 1, among samples of
        // 0.25.
        buffer.setSample(0, 7, std::numeric_limits<float>::quiet_NaN());
        buffer.setSample(1, 9, std::numeric_limits<float>::infinity());
        process(buffer);
        vantortest::pumpMessages(20);

        processor.getInputPeakLevels(peaks);
        processor.getInputRMSLevels(rms);
        // The peak and RMS arrays must cover the same channels, because both are indexed by the
        // same loop below.
        ASSERT_EQ(peaks.size(), rms.size());
        for (int channel = 0; channel < peaks.size(); ++channel)
        {
            // A peak above 0.25, the level of the finite samples, or a non-finite peak would mean
            // the infinity reached the meter.
            ASSERT_TRUE(std::isfinite(peaks[channel]) && peaks[channel] <= 0.25f)
                << "channel " << channel << " peak " << peaks[channel];
            ASSERT_TRUE(std::isfinite(rms[channel])) << "channel " << channel;
        }
        // Only channel 0 ends the loop. Once it reads 0.25, the meter has caught up with the
        // blocks.
        loudestPeak = peaks[0];
    }
    EXPECT_FLOAT_EQ(loudestPeak, 0.25f) << "the meter follows the finite samples";
    // The input meter must report at least one channel.
    EXPECT_GE(peaks.size(), 1);
}

// A zero-length block must come back still zero-length. After 150 rounds of pumping, every output
// peak must still be 0.
TEST_F(PreparedProcessor, EmptyBlockIsLeftUntouched)
{
    juce::AudioBuffer<float> buffer(2, 0);
    process(buffer);
    EXPECT_EQ(buffer.getNumSamples(), 0);

    vantortest::pumpMessages(150);
    for (auto peak : outputPeaks())
        EXPECT_EQ(peak, 0.0f);
}

} // namespace
