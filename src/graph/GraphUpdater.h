#pragma once

#include "shared/IGraphClient.h"
#include "shared/IGraphFactory.h"

#include <juce_events/juce_events.h>

namespace brisel
{

/** The only owner of built graphs. Every 50 ms on the message thread it checks whether the graph
    host has let go of its graph; if so it builds the replacement, hands it over and destroys the old
    graph. A graph that cannot be built leaves the old one with the host and is logged once. Never
    waits for the audio thread. */
class GraphUpdater : private juce::Timer
{
public:
    static constexpr int tickIntervalMs = 50;

    GraphUpdater(IGraphClient& client, std::unique_ptr<IGraphFactory> factory);
    ~GraphUpdater() override;

    /** One tick; public so that the host's owner and tests can drive it directly. */
    void timerCallback() override;

    /** The graph it holds (the host's current one, or the one the host let go of); message thread. */
    GraphData* getHeldGraph() const noexcept { return currentGraphData.get(); }

private:
    void reportFailure(ChannelIO io, const char* reason);

    IGraphClient& client;
    std::unique_ptr<IGraphFactory> factory;
    std::unique_ptr<GraphData> currentGraphData;
    std::optional<ChannelIO> lastFailure;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GraphUpdater)
};

} // namespace brisel
