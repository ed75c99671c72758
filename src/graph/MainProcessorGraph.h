#pragma once

#include "dsp/hrtf/PersonalResponseSet.h"
#include "graph/GraphUpdater.h"
#include "shared/ParameterHandle.h"
#include "shared/ProcessorBase.h"

#include <atomic>

namespace brisel
{

/** Runs the current processing graph on the audio thread, applies the master gain and swaps the
    graph without blocking: on a layout change it fades out over 50 ms and lets go of the graph, the
    updater builds and prepares the next one on the message thread, and only then does the new graph
    fade in over 50 ms. prepareToPlay builds the graph the parameters ask for before it returns; the
    first block after prepareToPlay or reset plays at full level, since nothing played before it.
    Owned by the plug-in processor; control calls on any thread but the audio thread (the graph work
    itself is handed to the message thread), processBlock on the audio thread, never concurrently. */
class MainProcessorGraph : public ProcessorBase, public juce::ChangeListener, public IGraphClient
{
public:
    enum SwapState : int32_t
    {
        FadingIn = 0,
        Running = 1,
        FadingOut = 2,
        Detached = 3
    };

    static constexpr double fadeFloorDecibels = -48.0;
    static constexpr double fadeSeconds = 0.05;
    /** How long prepareToPlay waits for the message thread to take the graph work (ms). */
    static constexpr int preparePatienceMs = 10000;

    explicit MainProcessorGraph(const IProcessorStateProvider& state);
    /** For tests: a graph host with another factory. */
    MainProcessorGraph(const IProcessorStateProvider& state, std::unique_ptr<IGraphFactory> factory);
    ~MainProcessorGraph() override;

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    /** Clears every node's state (tails, filters) and starts the next block at full level, with the
        gain and panning ramps at their targets. Control thread, never during processBlock. */
    void reset() override;
    using ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    bool applyBusLayouts(const BusesLayout& layouts) override;
    /** Offline, the graph's first block waits until its render sequence is installed. */
    void setNonRealtime(bool isNonRealtime) noexcept override;

    /** Headphone graphs render with a listener's own set from now on (null: the embedded responses);
        the running graph cross-fades to it. Message thread. */
    void usePersonalSet(std::shared_ptr<const PersonalResponseSet> set);

    /** The layouts the layout parameters ask for. Any thread; no allocation. */
    ChannelIO getExpectedChannelIO() const;

    void changeListenerCallback(juce::ChangeBroadcaster*) override {}

    std::optional<ChannelIO> getExpectedChannelIOToChange() const override;
    void onUpdateGraph(GraphData* graph) override;
    void getRateAndBufferSizeDetails(double& sampleRateOut, int& blockSizeOut) const override;
    const IProcessorStateProvider& getProcessorState() const override { return stateProvider; }
    void onGraphUnbuildable(ChannelIO io) override;

    /** For tests and diagnostics. */
    SwapState getSwapState() const { return static_cast<SwapState>(swapState.load()); }
    double getRampLevelDecibels() const { return rampLevel; }
    GraphData* getCurrentGraph() const { return currentGraph.load(); }
    GraphUpdater& getUpdater() { return updater; }

private:
    void putExpectedGraphInPlace();
    void prepareGraph(GraphData& graph);
    void startAtFullLevel();
    /** Linear, 0 at or below the fader's bottom, up to the fader's +12 dB (3.98); the output clip after
        the meters is the only limit. */
    float getMasterGain() const;
    void applyFadeRamp(juce::AudioBuffer<float>& buffer, double targetDecibels);

    const IProcessorStateProvider& stateProvider;
    const ParameterHandle masterGainDecibels;
    std::shared_ptr<const PersonalResponseSet> personalSet; // message thread
    // Written by the host's control thread, read by the updater on the message thread: a plug-in's
    // message thread is not always the thread its host prepares it on.
    std::atomic<bool> prepared{false};
    // The same two values as the processor's own sample rate and block size, readable from the
    // message thread while the control thread prepares.
    std::atomic<double> preparedSampleRate{0.0};
    std::atomic<int> preparedBlockSize{0};
    std::atomic<int32_t> swapState{Detached};
    double rampLevel = fadeFloorDecibels;
    std::atomic<GraphData*> currentGraph{nullptr};
    bool needsFadeIn = false;
    // Layouts no graph could be built for: asking for them keeps the graph in use.
    std::atomic<ChannelIO> unbuildable{ChannelIO{}};
    // Last: its timer starts as it is made and reads the members above from the message thread, so it
    // is made after them and stopped before they go.
    GraphUpdater updater;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainProcessorGraph)
};

} // namespace brisel
