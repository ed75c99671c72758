// The graph host: silence before the first graph, the 50 ms fades around a graph swap, the master
// gain stage, and an audio thread that never allocates, also during a swap.
#include "graph/MainProcessorGraph.h"
#include "graph/GainProcessor.h"
#include "shared/threading/MemoryAllocationDetector.h"
#include "state/StateTestProcessor.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <sstream>
#include <thread>

namespace
{
using brisel::MainProcessorGraph;
using brisel::ParameterIds::masterGain;
using brisel::ParameterIds::outputChannelConfig;

/** The real factory, counting its builds. */
class CountingFactory : public brisel::IGraphFactory
{
public:
    explicit CountingFactory(int& counter) : builds(counter) {}

    std::unique_ptr<brisel::GraphData> createGraph(const brisel::IProcessorStateProvider& state,
                                                   brisel::ChannelIO io, double sampleRate,
                                                   int blockSize) override
    {
        ++builds;
        return real->createGraph(state, io, sampleRate, blockSize);
    }

private:
    int& builds;
    std::unique_ptr<brisel::IGraphFactory> real = brisel::createDefaultGraphFactory();
};

thread_local int audioThreadAllocations = 0;
void countAllocation()
{
    ++audioThreadAllocations;
}

class GraphHost : public ::testing::Test
{
protected:
    static constexpr int blockSize = 512;

    void SetUp() override { audioThreadAllocations = 0; }

    /** Builds the graph for the current parameters the way the updater's timer would. */
    void tick() { graphHost.getUpdater().timerCallback(); }

    void prepare() { graphHost.prepareToPlay(48000.0, blockSize); }

    /** One block of a steady tone; returns the output's peak. */
    float processBlock(int numSamples = blockSize)
    {
        buffer.setSize(2, numSamples, false, false, true);
        for (int i = 0; i < numSamples; ++i)
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample(channel, i, 0.5f * std::sin(0.05f * static_cast<float>(sampleIndex + i)));
        sampleIndex += numSamples;

        juce::MidiBuffer midi;
        {
            brisel::ScopedMemoryAllocationDetector detector(countAllocation);
            graphHost.processBlock(buffer, midi);
        }
        return buffer.getMagnitude(0, numSamples);
    }

    void setOutput(const juce::String& label)
    {
        auto* parameter = host.manager.getParameter(outputChannelConfig);
        parameter->setValueNotifyingHost(parameter->getValueForText(label));
    }

    /** Prepared and faded in, with the default layouts. */
    void startRunning()
    {
        tick();
        prepare();
        for (int block = 0; block < 5; ++block)
            processBlock();
        ASSERT_EQ(graphHost.getSwapState(), MainProcessorGraph::Running);
    }

    statetest::StateTestProcessor host;
    int builds = 0;
    MainProcessorGraph graphHost{host.manager, std::make_unique<CountingFactory>(builds)};
    juce::AudioBuffer<float> buffer{2, blockSize};
    int sampleIndex = 0;
};

TEST_F(GraphHost, IsSilentBeforeTheFirstGraph)
{
    EXPECT_EQ(processBlock(), 0.0f);
    EXPECT_EQ(graphHost.getCurrentGraph(), nullptr);
}

// Hosts render right after prepareToPlay (an export runs faster than real time): the graph the
// parameters ask for is built and prepared by then, whether a graph existed or another one did, and
// nothing played before, so the first block is at full level.
TEST_F(GraphHost, PrepareToPlayPutsTheAskedForGraphInPlaceAtFullLevel)
{
    prepare();
    ASSERT_NE(graphHost.getCurrentGraph(), nullptr);
    EXPECT_GT(processBlock(), 0.0f);
    EXPECT_EQ(graphHost.getRampLevelDecibels(), 0.0);
    EXPECT_EQ(graphHost.getSwapState(), MainProcessorGraph::Running);

    setOutput("Stereo");
    graphHost.releaseResources();
    prepare();
    ASSERT_NE(graphHost.getCurrentGraph(), nullptr);
    EXPECT_EQ(graphHost.getCurrentGraph()->channelIO.output, brisel::SpeakerLayout::stereo);
    EXPECT_GT(processBlock(), 0.0f);
    EXPECT_EQ(graphHost.getRampLevelDecibels(), 0.0) << "no fade-out of the old graph, no fade-in";
    EXPECT_EQ(builds, 2);
}

TEST_F(GraphHost, ResetInTheMiddleOfAFadeStartsTheNextBlockAtFullLevel)
{
    startRunning();
    setOutput("Stereo");
    processBlock();
    ASSERT_EQ(graphHost.getSwapState(), MainProcessorGraph::FadingOut);
    setOutput("Binaural(HPL)"); // back: the fade-out still releases the graph
    for (int block = 0; block < 4; ++block)
        processBlock();
    tick();
    processBlock();
    ASSERT_EQ(graphHost.getSwapState(), MainProcessorGraph::FadingIn);

    graphHost.reset();
    processBlock();
    EXPECT_EQ(graphHost.getRampLevelDecibels(), 0.0);
    EXPECT_EQ(graphHost.getSwapState(), MainProcessorGraph::Running);
}

// The fade-in follows a fade-out only: a layout switch while audio runs.
TEST_F(GraphHost, FadesInFromMinus48DecibelsOver50MillisecondsAfterASwitch)
{
    startRunning();
    setOutput("Stereo");
    for (int block = 0; block < 5; ++block)
        processBlock();
    ASSERT_EQ(graphHost.getCurrentGraph(), nullptr);
    tick();

    const double expected[] = {-37.76, -27.52, -17.28, -7.04, 0.0};
    for (const auto level : expected)
    {
        processBlock();
        EXPECT_NEAR(graphHost.getRampLevelDecibels(), level, 1e-9);
    }
    EXPECT_EQ(graphHost.getSwapState(), MainProcessorGraph::Running);
    EXPECT_EQ(audioThreadAllocations, 0);
}

TEST_F(GraphHost, LayoutChangeFadesOutReleasesRebuildsAndFadesIn)
{
    startRunning();
    auto* firstGraph = graphHost.getCurrentGraph();

    setOutput("Stereo");
    const double expected[] = {-10.24, -20.48, -30.72, -40.96, -48.0};
    for (const auto level : expected)
    {
        EXPECT_EQ(graphHost.getCurrentGraph(), firstGraph);
        processBlock();
        EXPECT_NEAR(graphHost.getRampLevelDecibels(), level, 1e-9);
    }
    EXPECT_EQ(graphHost.getCurrentGraph(), nullptr) << "released at the end of the fifth block";
    EXPECT_EQ(processBlock(), 0.0f) << "silence until the next graph";

    tick();
    ASSERT_NE(graphHost.getCurrentGraph(), nullptr);
    EXPECT_EQ(graphHost.getCurrentGraph()->channelIO.output, brisel::SpeakerLayout::stereo);
    processBlock();
    EXPECT_EQ(graphHost.getSwapState(), MainProcessorGraph::FadingIn);
    EXPECT_NEAR(graphHost.getRampLevelDecibels(), -37.76, 1e-9);
    EXPECT_EQ(audioThreadAllocations, 0) << "the audio thread allocates nothing, also during a swap";
}

TEST_F(GraphHost, TwoChangesWithin50MillisecondsGiveOneRebuild)
{
    startRunning();
    ASSERT_EQ(builds, 1);

    setOutput("Stereo");
    processBlock();
    setOutput("Mono");
    for (int block = 0; block < 4; ++block)
        processBlock();
    ASSERT_EQ(graphHost.getCurrentGraph(), nullptr);

    tick();
    tick(); // a graph is attached: nothing to do
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(graphHost.getCurrentGraph()->channelIO.output, brisel::SpeakerLayout::mono);
}

TEST_F(GraphHost, GraphPublishedWhileUnpreparedStaysSilentUntilPrepared)
{
    tick();
    EXPECT_EQ(processBlock(), 0.0f);
    prepare();
    for (int block = 0; block < 5; ++block)
        processBlock();
    EXPECT_GT(processBlock(), 0.0f);
}

TEST_F(GraphHost, MasterGainFollowsTheFaderOverItsWholeRange)
{
    startRunning();
    struct GainCase
    {
        float decibels;
        float linear;
    };
    const GainCase cases[] = {{0.0f, 1.0f}, {-20.0f, 0.1f}, {6.0f, 1.9952623f}, {12.0f, 3.9810717f}};
    for (const auto& gainCase : cases)
    {
        host.set(masterGain, gainCase.decibels);
        processBlock();
        EXPECT_FLOAT_EQ(graphHost.getCurrentGraph()->gain->gain.load(), gainCase.linear)
            << gainCase.decibels << " dB";
    }
}

TEST_F(GraphHost, VaryingBlockSizesKeepTheRampInDecibelsPerSample)
{
    startRunning();
    setOutput("Stereo");
    for (int block = 0; block < 5; ++block)
        processBlock();
    tick();

    const int sizes[] = {1, 7, 64, 333, 1024, 971};
    int processed = 0;
    for (const auto size : sizes)
    {
        processBlock(size);
        processed += size;
        const auto expected = juce::jmin(0.0, -48.0 + processed * 48.0 / 2400.0);
        EXPECT_NEAR(graphHost.getRampLevelDecibels(), expected, 1e-9) << "after " << processed << " samples";
    }
}

/** The real factory, except that graphs for the output layout given throw, as a failed allocation would. */
class FailingFactory : public brisel::IGraphFactory
{
public:
    explicit FailingFactory(brisel::SpeakerLayout::ID unbuildableOutput) : failing(unbuildableOutput) {}

    std::unique_ptr<brisel::GraphData> createGraph(const brisel::IProcessorStateProvider& state,
                                                   brisel::ChannelIO io, double sampleRate,
                                                   int blockSize) override
    {
        if (io.output == failing)
            throw std::bad_alloc();
        return real->createGraph(state, io, sampleRate, blockSize);
    }

private:
    brisel::SpeakerLayout::ID failing;
    std::unique_ptr<brisel::IGraphFactory> real = brisel::createDefaultGraphFactory();
};

// A graph that cannot be built (here: the factory throws) leaves the graph that played before in place
// and says so once; the host's process goes on.
TEST(GraphHostFailure, AGraphThatCannotBeBuiltLeavesTheLastOnePlaying)
{
    using brisel::SpeakerLayout;
    statetest::StateTestProcessor host;
    auto* output = host.manager.getParameter(outputChannelConfig);
    output->setValueNotifyingHost(output->getValueForText("Stereo"));
    MainProcessorGraph graphHost(host.manager, std::make_unique<FailingFactory>(SpeakerLayout::mono));
    graphHost.prepareToPlay(48000.0, 512);
    auto* stereoGraph = graphHost.getCurrentGraph();
    ASSERT_NE(stereoGraph, nullptr);

    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    const auto play = [&]
    {
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(channel), 0.5f, 512);
        graphHost.processBlock(buffer, midi);
        return buffer.getMagnitude(0, 512);
    };

    vantortest::DebugLogCapture log;
    output->setValueNotifyingHost(output->getValueForText("Mono"));
    for (int block = 0; block < 40; ++block)
    {
        if (graphHost.getCurrentGraph() == nullptr)
            graphHost.getUpdater().timerCallback();
        play();
    }
    graphHost.getUpdater().timerCallback();

    EXPECT_EQ(graphHost.getCurrentGraph(), stereoGraph);
    EXPECT_EQ(graphHost.getSwapState(), MainProcessorGraph::Running);
    EXPECT_GT(play(), 0.1f);
    const auto text = log.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("cannot build"), std::string::npos) << text;

    // Layouts that work are built again as soon as they are asked for.
    output->setValueNotifyingHost(output->getValueForText("Binaural(HPL)"));
    for (int block = 0; block < 10; ++block)
    {
        if (graphHost.getCurrentGraph() == nullptr)
            graphHost.getUpdater().timerCallback();
        play();
    }
    ASSERT_NE(graphHost.getCurrentGraph(), nullptr);
    EXPECT_EQ(graphHost.getCurrentGraph()->channelIO.output, SpeakerLayout::binaural);
}

// A plug-in's own message thread (where the updater publishes graphs) is not always the thread its
// host prepares it on: whichever runs first, the published graph must end up prepared. The bad
// interleaving is rare in a plain run; under ThreadSanitizer an unsynchronised flag shows at once.
TEST(GraphHostThreads, GraphIsPreparedWhenPublishAndPrepareRace)
{
    statetest::StateTestProcessor host;
    auto* output = host.manager.getParameter(outputChannelConfig);
    output->setValueNotifyingHost(output->getValueForText("Stereo")); // a graph that is quick to prepare

    for (int round = 0; round < 40; ++round)
    {
        MainProcessorGraph graphHost(host.manager);
        std::atomic<bool> go{false}, prepared{false};
        std::thread control(
            [&]
            {
                while (!go)
                    std::this_thread::yield();
                graphHost.prepareToPlay(48000.0, 256);
                prepared = true;
            });
        go = true;
        graphHost.getUpdater().timerCallback();
        // The control thread hands its work to this (message) thread, which keeps dispatching, as a
        // plug-in's message thread does.
        while (!prepared)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        control.join();

        juce::AudioBuffer<float> buffer(2, 256);
        juce::MidiBuffer midi;
        float loudest = 0.0f;
        for (int block = 0; block < 40 && loudest == 0.0f; ++block)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
            for (int channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::fill(buffer.getWritePointer(channel), 0.5f, 256);
            graphHost.processBlock(buffer, midi);
            loudest = buffer.getMagnitude(0, 256);
        }
        ASSERT_GT(loudest, 0.0f) << "round " << round << ": the graph was never prepared";
    }
}

} // namespace
