#pragma once

#include "shared/GraphData.h"

#include <optional>

namespace brisel
{

class IProcessorStateProvider;

/** What the graph updater asks of the graph host. Called on the message thread. */
class IGraphClient
{
public:
    virtual ~IGraphClient() = default;

    /** The layouts a new graph must be built for; empty while a graph is attached. */
    virtual std::optional<ChannelIO> getExpectedChannelIOToChange() const = 0;
    /** Takes over a newly built graph (not its ownership); prepares it before the audio thread may
        see it. What preparing throws leaves the graph unpublished. */
    virtual void onUpdateGraph(GraphData* graph) = 0;
    virtual void getRateAndBufferSizeDetails(double& sampleRateOut, int& blockSizeOut) const = 0;
    virtual const IProcessorStateProvider& getProcessorState() const = 0;
    /** No graph can be built for these layouts: the graph in use plays on while they are asked for. */
    virtual void onGraphUnbuildable(ChannelIO io) = 0;
};

} // namespace brisel
