// The whole processor under load: random block sizes on an audio thread while another thread
// automates every parameter and flips the layouts, and the message thread rebuilds graphs; or while a
// head tracker floods the port and the message thread changes the tracking settings and recentres.
#include "plugin/PluginProcessor.h"
#include "shared/threading/MemoryAllocationDetector.h"
#include "support/MessageLoop.h"
#include "support/OscPackets.h"
#include "tracking/HeadTrackingSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <thread>

namespace
{
using brisel::ScopedMemoryAllocationDetector;
using brisel::VantorAudioProcessor;

// This is both the largest random block size and the size passed to prepareToPlay, so every block
// the audio thread sends is at or below the prepared size.
constexpr int largestBlockSize = 4096;

struct AudioThreadFindings
{
    // Only these two are atomic, because the message thread reads them in pumpMessagesUntil while
    // the audio thread writes them. The other counters are read only after join, which orders
    // those accesses.
    std::atomic<long long> blocks{0}; // these two are watched while the audio thread runs
    std::atomic<long long> audibleBlocks{0};
    long long nonFiniteSamples = 0;
    long long samplesBeyondClip = 0;
    long long nonFiniteAfterRecovery = 0;
};

/** Processes random-sized blocks of noise until told to stop, calling `beforeBlock` first. Every 97th
    block carries a NaN and an infinity; the block after that must be finite again. */
void runAudioThread(VantorAudioProcessor& processor, std::atomic<bool>& stop, AudioThreadFindings& findings,
                    const std::function<void(std::mt19937&)>& beforeBlock)
{
    // The seed fixes the sequence of block sizes and noise from run to run; thread timing still
    // varies.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> blockSizes(1, largestBlockSize);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    // The buffer is allocated once at the largest size. setSize with avoidReallocating true only
    // changes the visible length, so resizing inside the loop needs no new memory.
    juce::AudioBuffer<float> buffer(2, largestBlockSize);
    juce::MidiBuffer midi;
    bool previousWasPoisoned = false;

    while (!stop)
    {
        // The hook runs on this thread before each block. The second test uses it to deliver
        // automation on the audio thread.
        beforeBlock(random);
        const auto numSamples = blockSizes(random);
        buffer.setSize(2, numSamples, false, false, true);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample(channel, i, noise(random));

        // Poisoned blocks are numbers 0, 97, 194 and so on, so the very first block is already
        // poisoned.
        const bool poisoned = findings.blocks % 97 == 0;
        if (poisoned)
        {
            // NaN goes in the middle of channel 0 and infinity at the start of channel 1, so both
            // channels and two positions are covered.
            buffer.setSample(0, numSamples / 2, std::numeric_limits<float>::quiet_NaN());
            buffer.setSample(1, 0, std::numeric_limits<float>::infinity());
        }

        processor.processBlock(buffer, midi);

        // Every output sample is checked. A non-finite sample is counted, and counted again as a
        // failed recovery if the previous block was poisoned. A finite sample above
        // outputClipLevel is counted separately.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
            {
                const auto sample = buffer.getSample(channel, i);
                if (!std::isfinite(sample))
                {
                    ++findings.nonFiniteSamples;
                    if (previousWasPoisoned)
                        ++findings.nonFiniteAfterRecovery;
                }
                else if (std::abs(sample) > VantorAudioProcessor::outputClipLevel)
                    ++findings.samplesBeyondClip;
            }

        // Only channel 0 decides whether a block counts as audible.
        if (buffer.getMagnitude(0, numSamples) > 0.0f)
            ++findings.audibleBlocks;
        // This is updated after the scan, so during the next block's scan it describes the block
        // before.
        previousWasPoisoned = poisoned;
        ++findings.blocks;
    }
}

bool isLayoutParameter(juce::AudioProcessorParameter* parameter)
{
    const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter);
    // Layout parameters are found by IDs ending in "ChannelConfig". The automation thread picks
    // among the first two of them.
    return withId != nullptr && withId->paramID.endsWith("ChannelConfig");
}

/** Sets random values on every parameter as fast as it can, and flips a layout every 150 ms, longer in
    slower builds (more often and no graph would ever get to run). */
void runAutomationThread(VantorAudioProcessor& processor, std::atomic<bool>& stop,
                         std::atomic<long long>& changes)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> values(0.0f, 1.0f);
    juce::Array<juce::AudioProcessorParameter*> layouts, others;
    for (auto* parameter : processor.getParameters())
        (isLayoutParameter(parameter) ? layouts : others).add(parameter);

    // Flips follow a running deadline: each flip adds 150 × slowBuildFactor to the previous
    // deadline, not to the current time, so a thread that falls behind flips on consecutive
    // iterations until it catches up.
    auto nextFlip = juce::Time::getMillisecondCounter();
    while (!stop)
    {
        if (juce::Time::getMillisecondCounter() >= nextFlip)
        {
            // random() % 2 picks one of the first two layout parameters. Because the value is
            // uniform in 0..1, a flip can land on the choice already set.
            layouts[static_cast<int>(random() % 2)]->setValueNotifyingHost(values(random));
            nextFlip += 150 * vantortest::slowBuildFactor;
        }
        // One non-layout parameter changes per iteration. The yield keeps this tight loop from
        // starving the audio and message threads.
        others[static_cast<int>(random() % static_cast<unsigned>(others.size()))]->setValueNotifyingHost(
            values(random));
        ++changes;
        std::this_thread::yield();
    }
}

TEST(Stress, RandomBlocksWithConcurrentAutomationAndGraphSwaps)
{
    VantorAudioProcessor processor;
    processor.setRateAndBufferSizeDetails(48000.0, largestBlockSize);
    processor.prepareToPlay(48000.0, largestBlockSize);
    // Lets work posted during preparation run before the load starts.
    vantortest::pumpMessages(100);

    // The warning count is taken only from here, so only allocations detected during the run can
    // fail the test.
    const auto warningsBefore = ScopedMemoryAllocationDetector::getNumberOfWarnings();
    std::atomic<bool> stop{false};
    std::atomic<long long> changes{0};
    AudioThreadFindings findings;
    // std::thread copies its arguments, so std::ref is what passes the shared processor, stop flag
    // and findings by reference.
    std::thread audio(runAudioThread, std::ref(processor), std::ref(stop), std::ref(findings),
                      [](std::mt19937&) {});
    std::thread automation(runAutomationThread, std::ref(processor), std::ref(stop), std::ref(changes));

    // The message thread builds and swaps graphs meanwhile; slower builds play on until as much
    // has happened.
    vantortest::pumpMessages(4000);
    // After the fixed 4000, the pumping goes on until at least 1000 blocks and more than 10
    // audible ones, bounded by another 4000.
    vantortest::pumpMessagesUntil([&] { return findings.blocks >= 1000 && findings.audibleBlocks > 10; },
                                  4000);
    // Both loops test stop at the top of each iteration, so each finishes its current block or
    // change before the joins return.
    stop = true;
    audio.join();
    automation.join();
    // Drains whatever the threads left queued before the processor is destroyed.
    vantortest::flushMessageQueue();

    EXPECT_GE(findings.blocks.load(), 1000);
    // How many blocks are audible depends on the machine's speed; some must be, or no graph ran
    // between the swaps.
    EXPECT_GT(findings.audibleBlocks.load(), 10) << "graphs must have run between the swaps";
    EXPECT_GT(changes.load(), 1000);
    // The clip must hold for every sample, and no NaN or infinity may come out, even in the block
    // after a poisoned one.
    EXPECT_EQ(findings.samplesBeyondClip, 0);
    EXPECT_EQ(findings.nonFiniteSamples, 0) << "non-finite input must not reach the output";
    EXPECT_EQ(findings.nonFiniteAfterRecovery, 0);
    EXPECT_EQ(ScopedMemoryAllocationDetector::getNumberOfWarnings(), warningsBefore)
        << "the audio thread allocated";
}

// As a VST3 wrapper delivers automation: parameter changes on the audio thread just before the block.
TEST(Stress, AutomationOnTheAudioThreadAndGraphSwaps)
{
    VantorAudioProcessor processor;
    processor.setRateAndBufferSizeDetails(48000.0, largestBlockSize);
    processor.prepareToPlay(48000.0, largestBlockSize);
    vantortest::pumpMessages(100);

    // The parameter array is copied here on the test thread, so the lambda only indexes an
    // existing array when it runs on the audio thread.
    const auto parameters = processor.getParameters();
    auto automate = [&parameters](std::mt19937& random)
    {
        std::uniform_real_distribution<float> values(0.0f, 1.0f);
        // Four random parameters change before each block. The list is unfiltered, so layout
        // parameters can change on the audio thread too.
        for (int n = 0; n < 4; ++n)
            parameters[static_cast<int>(random() % static_cast<unsigned>(parameters.size()))]
                ->setValueNotifyingHost(values(random));
    };

    const auto warningsBefore = ScopedMemoryAllocationDetector::getNumberOfWarnings();
    std::atomic<bool> stop{false};
    AudioThreadFindings findings;
    std::thread audio(runAudioThread, std::ref(processor), std::ref(stop), std::ref(findings), automate);
    vantortest::pumpMessages(2000);
    vantortest::pumpMessagesUntil([&] { return findings.blocks >= 500; }, 2000);
    stop = true;
    audio.join();
    vantortest::flushMessageQueue();

    EXPECT_GE(findings.blocks.load(), 500);
    EXPECT_EQ(findings.samplesBeyondClip, 0);
    EXPECT_EQ(findings.nonFiniteSamples, 0);
    EXPECT_EQ(ScopedMemoryAllocationDetector::getNumberOfWarnings(), warningsBefore)
        << "processBlock allocated";
}

// The receiver's thread, the message thread and the audio thread meet in the head orientation, on each
// headphone output.
class StressHeadTracker : public ::testing::TestWithParam<const char*>
{
};

TEST_P(StressHeadTracker, FloodWhileSettingsChangeAndTheAudioRuns)
{
    VantorAudioProcessor processor;
    processor.setRateAndBufferSizeDetails(48000.0, largestBlockSize);
    brisel::HeadTrackingSettings settings;
    settings.mode = brisel::HeadTrackingSettings::Mode::osc;
    // A free UDP port means the sender's packets reach this processor's receiver.
    settings.port = vantortest::findFreeUdpPort();
    // Tracking settings go into the config state before the output is chosen and before
    // prepareToPlay, so OSC tracking is active from the first block.
    settings.writeTo(processor.getConfigState());
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter);
            withId != nullptr && withId->paramID == "OutputChannelConfig")
            withId->setValueNotifyingHost(withId->getValueForText(GetParam()));
    processor.prepareToPlay(48000.0, largestBlockSize);
    vantortest::pumpMessages(100);

    const auto warningsBefore = ScopedMemoryAllocationDetector::getNumberOfWarnings();
    std::atomic<bool> stop{false};
    AudioThreadFindings findings;
    std::thread audio(runAudioThread, std::ref(processor), std::ref(stop), std::ref(findings),
                      [](std::mt19937&) {});
    std::atomic<long long> packets{0};
    std::thread tracker(
        [&]
        {
            vantortest::OscPacketSender sender(settings.port);
            std::mt19937 random(3);
            std::uniform_real_distribution<float> angles(-400.0f, 400.0f);
            while (!stop)
            {
                // packets advances by 2, so packets % 3 cycles 0, 2, 1 and every third iteration
                // sends a quaternion. Its four components are random and not normalised, and
                // angles of ±400 go past a full turn.
                sender.send(packets % 3 == 0 ? "/quaternion" : "/ypr",
                            {angles(random), angles(random), angles(random), angles(random)});
                sender.send("/ypr", {angles(random), angles(random), angles(random)});
                packets += 2;
                // packets hits multiples of 64 every 32 iterations; the 1 ms sleep there paces the
                // flood slightly.
                if (packets % 64 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });

    auto& headTracker = processor.getHeadTracker();
    for (int round = 0; round < 40; ++round)
    {
        // Inversions follow round modulo 2, 3 and 5, giving many patterns. Rounds 7, 15, 23 and so
        // on switch tracking off, and the next round switches it back on, while packets keep
        // arriving.
        settings.inversions = {round % 2 == 0, round % 3 == 0, round % 5 == 0};
        settings.mode = round % 8 == 7 ? brisel::HeadTrackingSettings::Mode::off
                                       : brisel::HeadTrackingSettings::Mode::osc;
        settings.writeTo(processor.getConfigState());
        // Each round recentres from the message thread while the receiver thread and the audio
        // thread also use the head orientation.
        headTracker.recenter();
        vantortest::pumpMessages(25);
    }
    vantortest::pumpMessagesUntil([&] { return findings.blocks >= 500; }, 2000);
    stop = true;
    audio.join();
    // The tracker is joined after the audio thread; both loops stop on the same flag.
    tracker.join();
    vantortest::flushMessageQueue();

    EXPECT_GE(findings.blocks.load(), 500);
    EXPECT_GT(packets.load(), 1000);
    EXPECT_GT(findings.audibleBlocks.load(), 10);
    EXPECT_EQ(findings.samplesBeyondClip, 0);
    EXPECT_EQ(findings.nonFiniteSamples, 0);
    EXPECT_EQ(ScopedMemoryAllocationDetector::getNumberOfWarnings(), warningsBefore)
        << "the audio thread allocated";
}

// Test names keep only the characters in "HPLRTF", because gtest names may not contain
// parentheses. "Binaural(HPL)" becomes "HPL" and "Binaural(HRTF)" becomes "HRTF".
INSTANTIATE_TEST_SUITE_P(Outputs, StressHeadTracker, ::testing::Values("Binaural(HPL)", "Binaural(HRTF)"),
                         [](const auto& output)
                         { return juce::String(output.param).retainCharacters("HPLRTF").toStdString(); });

} // namespace
