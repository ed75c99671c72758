/*
 * Builds layouts with one input bus and one output bus, and wires a chain of processors that are
 * already in a graph, each to the next, channel for channel.
 */
#include "graph/GraphRecipes.h"

namespace brisel::graphwiring
{

juce::AudioProcessor::BusesLayout createCanonicalBusesLayout(int numIns, int numOuts)
{
    return createCustomBusesLayout(juce::AudioChannelSet::canonicalChannelSet(numIns),
                                   juce::AudioChannelSet::canonicalChannelSet(numOuts));
}

juce::AudioProcessor::BusesLayout createCustomBusesLayout(juce::AudioChannelSet in, juce::AudioChannelSet out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(in);
    layout.outputBuses.add(out);
    return layout;
}

void addConnectionsFromList(juce::AudioProcessorGraph& graph, const std::list<juce::AudioProcessor*>& chain)
{
    // Searches the graph's nodes in order on each lookup; a processor not in the graph asserts and
    // yields a default node ID.
    auto nodeIdOf = [&graph](juce::AudioProcessor* processor)
    {
        for (auto* node : graph.getNodes())
            if (node->getProcessor() == processor)
                return node->nodeID;
        jassertfalse; // every processor in a chain has been added to the graph
        return juce::AudioProcessorGraph::NodeID();
    };

    // Walks adjacent pairs: a chain A, B, C connects A to B, then B to C, and a single processor
    // adds no connection.
    for (auto from = chain.begin(), to = std::next(from); from != chain.end() && to != chain.end();
         ++from, ++to)
    {
        // Only channels both sides have are joined: 6 outputs feeding a 2-input processor connect
        // channels 0 and 1.
        const auto numChannels =
            juce::jmin((*from)->getTotalNumOutputChannels(), (*to)->getTotalNumInputChannels());
        for (int channel = 0; channel < numChannels; ++channel)
            graph.addConnection({{nodeIdOf(*from), channel}, {nodeIdOf(*to), channel}});
    }
}

} // namespace brisel::graphwiring
