#pragma once

#include "graph/IGraphClient.h"
#include "graph/IGraphFactory.h"

#include <juce_events/juce_events.h>

namespace brisel
{

/** The only owner of built graphs. Every 50 ms on the message thread it checks whether the graph
    host has let go of its graph; if so it destroys the old graph, builds the replacement and hands
    it over. Never waits for the audio thread. */
class GraphUpdater : private juce::Timer
{
public:
    static constexpr int tickIntervalMs = 50;

    GraphUpdater(IGraphClient& client, std::unique_ptr<IGraphFactory> factory);
    ~GraphUpdater() override;

    /** One tick; public so that the host's owner and tests can drive it directly. */
    void timerCallback() override;

private:
    IGraphClient& client;
    std::unique_ptr<IGraphFactory> factory;
    std::unique_ptr<GraphData> currentGraphData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GraphUpdater)
};

} // namespace brisel
