#include "graph/MainProcessorGraph.h"

#include "graph/GainProcessor.h"
#include "state/AppDefines.h"
#include "state/IProcessorStateProvider.h"
#include "state/ParameterIds.h"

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
    : stateProvider(state), updater(*this, std::move(factory))
{
}

MainProcessorGraph::~MainProcessorGraph()
{
    if (auto* graph = currentGraph.load())
        graph->graph.removeChangeListener(this);
}

ChannelIO MainProcessorGraph::getExpectedChannelIO() const
{
    return {SpeakerLayout::getID(stateProvider.getTextParameterValue(ParameterIds::inputChannelConfig),
                                 SpeakerLayout::input),
            SpeakerLayout::getID(stateProvider.getTextParameterValue(ParameterIds::outputChannelConfig),
                                 SpeakerLayout::output)};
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
    currentGraph.exchange(graph);

    // Published before it is prepared: an unprepared juce::AudioProcessorGraph renders silence.
    // prepareToPlay on another thread sets `prepared` before it looks for a graph, and this publishes
    // the graph before it looks at `prepared`, so at least one of the two prepares it.
    if (prepared.load())
        graph->graph.prepareToPlay(preparedSampleRate.load(), preparedBlockSize.load());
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
    rampLevel = fadeFloorDecibels;
    needsFadeIn = true;
    swapState.store(Detached);
    prepared.store(true);

    if (auto* graph = currentGraph.load())
        graph->graph.prepareToPlay(sampleRate, maximumBlockSize);
}

void MainProcessorGraph::releaseResources()
{
    prepared.store(false);
    if (auto* graph = currentGraph.load())
        graph->graph.releaseResources();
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
    const auto decibels = stateProvider.getRangedParameterValue(ParameterIds::masterGain);
    if (decibels <= AppDefines::masterGainDecibelMin)
        return 0.0f;
    return juce::jmin(std::pow(10.0f, 0.05f * decibels), maximumMasterGain);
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

    if (getExpectedChannelIO() != graph->channelIO)
        swapState.store(FadingOut);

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
