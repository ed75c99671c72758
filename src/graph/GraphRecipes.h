#pragma once

#include "shared/GraphData.h"

#include <list>

namespace brisel
{

class IProcessorStateProvider;

/** The recipes: each adds its processors to a graph whose frame exists and wires them as one chain
    ending at the gain node. `head` feeds the first processor of the ambisonic recipes. */
void createGraphWith3DPanner(GraphData& data, const IProcessorStateProvider& state);
void createGraphWith3DPannerHpl(GraphData& data, const IProcessorStateProvider& state);
/** Every input channel rendered straight to the ears through its own direction's measured responses. */
void createGraphWithDirectBinaural(GraphData& data, const IProcessorStateProvider& state);
void createGraphWith3DPannerEncoder(GraphData& data, const IProcessorStateProvider& state);
void createGraphWith3DPannerTranscoder(GraphData& data, const IProcessorStateProvider& state);
void createGraphWithSceneRotator(juce::AudioProcessor* head, GraphData& data,
                                 const IProcessorStateProvider& state);
void createGraphWithSceneRotatorDecoder(juce::AudioProcessor* head, GraphData& data,
                                        const IProcessorStateProvider& state);
void createGraphWithSceneRotatorDecoderHpl(juce::AudioProcessor* head, GraphData& data,
                                           const IProcessorStateProvider& state);

namespace graphwiring
{
juce::AudioProcessor::BusesLayout createCanonicalBusesLayout(int numIns, int numOuts);
juce::AudioProcessor::BusesLayout createCustomBusesLayout(juce::AudioChannelSet in,
                                                          juce::AudioChannelSet out);

/** Gives the processor its buses and adds it to the graph; returns the processor, still owned by
    the graph. */
template <typename ProcessorType>
ProcessorType* addProcessor(juce::AudioProcessorGraph& graph, std::unique_ptr<ProcessorType> processor,
                            const juce::AudioProcessor::BusesLayout& buses)
{
    processor->enableAllBuses();
    processor->setBusesLayout(buses);
    auto* raw = processor.get();
    graph.addNode(std::move(processor));
    return raw;
}

/** Connects neighbours channel by channel, up to the smaller of their channel counts. */
void addConnectionsFromList(juce::AudioProcessorGraph& graph, const std::list<juce::AudioProcessor*>& chain);
} // namespace graphwiring

} // namespace brisel
