#include "graph/MainProcessorGraph.h"

#include "dsp/binaural/BinauralProcessor.h"
#include "dsp/binaural/DirectBinauralProcessor.h"
#include "graph/GainProcessor.h"
#include "shared/IProcessorStateProvider.h"
#include "shared/ParameterIds.h"
#include "shared/threading/RunOnMessageThread.h"
#include "state/AppDefines.h"

namespace brisel
{
namespace
{
float decibelsToRampGain(double decibels)
{
    if (decibels <= -100.0)
        return 0.0f;
    return static_cast<float>(std::pow(10.0, juce::jmin(decibels, 0.0) / 20.0));
}
} // namespace

MainProcessorGraph::MainProcessorGraph(const IProcessorStateProvider& state)
    : MainProcessorGraph(state, createDefaultGraphFactory())
{
}

MainProcessorGraph::MainProcessorGraph(const IProcessorStateProvider& state,
                                       std::unique_ptr<IGraphFactory> factory)
    : stateProvider(state), masterGainDecibels(state, ParameterIds::masterGain),
      updater(*this, std::move(factory))
{
}

MainProcessorGraph::~MainProcessorGraph()
{
    if (auto* graph = currentGraph.load())
        graph->graph.removeChangeListener(this);
}

ChannelIO MainProcessorGraph::getExpectedChannelIO() const
{
    return {stateProvider.getCurrentChannelConfig(SpeakerLayout::input),
            stateProvider.getCurrentChannelConfig(SpeakerLayout::output)};
}

std::optional<ChannelIO> MainProcessorGraph::getExpectedChannelIOToChange() const
{
    if (currentGraph.load() != nullptr)
        return std::nullopt;
    return getExpectedChannelIO();
}

void MainProcessorGraph::onUpdateGraph(GraphData* graph)
{
    graph->graph.addChangeListener(this);
    // juce::AudioProcessorGraph installs a new render sequence under a try-lock that its timer on this
    // thread also takes; a missed try renders one silent block, unless the graph runs offline, where
    // it waits for the sequence instead.
    graph->graph.setNonRealtime(isNonRealtime());
    if (graph->binaural != nullptr)
        graph->binaural->usePersonalSet(personalSet);
    if (graph->directBinaural != nullptr)
        graph->directBinaural->usePersonalSet(personalSet);

    // Prepared before it is published: the audio thread starts the fade-in as soon as it sees the graph,
    // and an unprepared graph would enter part-way up the ramp, or at full level, with a click.
    if (prepared.load())
        prepareGraph(*graph);
    currentGraph.exchange(graph);
}

void MainProcessorGraph::usePersonalSet(std::shared_ptr<const PersonalResponseSet> set)
{
    personalSet = std::move(set);
    auto* held = updater.getHeldGraph();
    if (held != nullptr && held->binaural != nullptr)
        held->binaural->usePersonalSet(personalSet);
    if (held != nullptr && held->directBinaural != nullptr)
        held->directBinaural->usePersonalSet(personalSet);
}

void MainProcessorGraph::onGraphUnbuildable(ChannelIO io)
{
    unbuildable.store(io);
}

void MainProcessorGraph::getRateAndBufferSizeDetails(double& sampleRateOut, int& blockSizeOut) const
{
    sampleRateOut = preparedSampleRate.load();
    blockSizeOut = preparedBlockSize.load();
}

void MainProcessorGraph::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    setRateAndBufferSizeDetails(sampleRate, maximumBlockSize);
    preparedSampleRate.store(sampleRate);
    preparedBlockSize.store(maximumBlockSize);
    startAtFullLevel();
    prepared.store(true);

    if (runOnMessageThreadAndWait([this] { putExpectedGraphInPlace(); }, preparePatienceMs))
        return;

    // No message loop answers: the current graph prepares as the updater's graphs are published, and a
    // new one follows from the updater once a loop runs.
    if (auto* graph = currentGraph.load())
        prepareGraph(*graph);
}

void MainProcessorGraph::startAtFullLevel()
{
    // Nothing played before: a fade-in only follows a fade-out, so that a bounce keeps its first attack.
    rampLevel = 0.0;
    needsFadeIn = false;
    swapState.store(Running);
}

void MainProcessorGraph::prepareGraph(GraphData& graph)
{
    // The gain node starts at the master gain instead of ramping up to it over the first block.
    if (graph.gain != nullptr)
        graph.gain->gain.store(getMasterGain(), std::memory_order_relaxed);
    graph.graph.prepareToPlay(preparedSampleRate.load(), preparedBlockSize.load());
}

void MainProcessorGraph::reset()
{
    startAtFullLevel();
    if (auto* graph = currentGraph.load())
    {
        if (graph->gain != nullptr)
            graph->gain->gain.store(getMasterGain(), std::memory_order_relaxed);
        graph->graph.reset();
    }
}

void MainProcessorGraph::putExpectedGraphInPlace()
{
    // The audio thread does not run during prepareToPlay: the graph the parameters ask for can be put in
    // place at once, so that the first block after this call already plays it.
    auto* graph = currentGraph.load();
    if (graph != nullptr && graph->channelIO == getExpectedChannelIO())
    {
        prepareGraph(*graph);
        return;
    }

    currentGraph.store(nullptr);
    updater.timerCallback();
}

void MainProcessorGraph::releaseResources()
{
    prepared.store(false);
    if (auto* graph = currentGraph.load())
        graph->graph.releaseResources();
}

void MainProcessorGraph::setNonRealtime(bool isNonRealtime) noexcept
{
    ProcessorBase::setNonRealtime(isNonRealtime);
    if (auto* graph = currentGraph.load())
        graph->graph.setNonRealtime(isNonRealtime);
}

bool MainProcessorGraph::applyBusLayouts(const BusesLayout& layouts)
{
    if (auto* graph = currentGraph.load())
        if (!graph->graph.setBusesLayout(layouts))
            return false;

    return ProcessorBase::applyBusLayouts(layouts);
}

float MainProcessorGraph::getMasterGain() const
{
    const auto decibels = masterGainDecibels.get();
    if (decibels <= AppDefines::masterGainDecibelMin)
        return 0.0f;
    return std::pow(10.0f, 0.05f * decibels);
}

void MainProcessorGraph::applyFadeRamp(juce::AudioBuffer<float>& buffer, double targetDecibels)
{
    const auto startGain = decibelsToRampGain(rampLevel);
    const auto endGain = decibelsToRampGain(targetDecibels);
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.applyGainRamp(channel, 0, buffer.getNumSamples(), startGain, endGain);
    rampLevel = targetDecibels;
}

void MainProcessorGraph::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    auto* graph = currentGraph.load();
    if (graph == nullptr)
    {
        buffer.clear();
        return;
    }

    const auto expected = getExpectedChannelIO();
    if (expected != graph->channelIO)
    {
        if (expected != unbuildable.load())
            swapState.store(FadingOut);
    }
    else if (unbuildable.load() != ChannelIO{})
    {
        // Back on layouts that work: the next request for the others tries them again.
        unbuildable.store(ChannelIO{});
    }

    if (swapState.load() != FadingOut && needsFadeIn)
    {
        swapState.store(FadingIn);
        needsFadeIn = false;
    }

    if (graph->gain != nullptr)
        graph->gain->gain.store(getMasterGain(), std::memory_order_relaxed);

    graph->graph.processBlock(buffer, midi);

    const auto decibelsPerSample = -fadeFloorDecibels / (getSampleRate() * fadeSeconds);
    const auto numSamples = buffer.getNumSamples();
    switch (swapState.load())
    {
    case FadingOut:
        applyFadeRamp(buffer, juce::jmax(fadeFloorDecibels, rampLevel - numSamples * decibelsPerSample));
        if (rampLevel <= fadeFloorDecibels)
        {
            needsFadeIn = true;
            swapState.store(Detached);
            // The last touch of this graph on the audio thread: the updater may now destroy it.
            currentGraph.exchange(nullptr);
        }
        break;
    case FadingIn:
        applyFadeRamp(buffer, juce::jmin(0.0, rampLevel + numSamples * decibelsPerSample));
        if (rampLevel >= 0.0)
            swapState.store(Running);
        break;
    default:
        break;
    }
}

} // namespace brisel
