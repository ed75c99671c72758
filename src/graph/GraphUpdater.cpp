#include "graph/GraphUpdater.h"

namespace brisel
{

GraphUpdater::GraphUpdater(IGraphClient& graphClient, std::unique_ptr<IGraphFactory> graphFactory)
    : client(graphClient), factory(std::move(graphFactory))
{
    startTimer(tickIntervalMs);
}

GraphUpdater::~GraphUpdater()
{
    stopTimer();
}

void GraphUpdater::timerCallback()
{
    const auto io = client.getExpectedChannelIOToChange();
    if (!io)
        return;

    // The audio thread has let go of this graph; nothing else refers to it.
    currentGraphData.reset();

    double sampleRate = 0.0;
    int blockSize = 0;
    client.getRateAndBufferSizeDetails(sampleRate, blockSize);
    currentGraphData = factory->createGraph(client.getProcessorState(), *io, sampleRate, blockSize);
    client.onUpdateGraph(currentGraphData.get());
}

} // namespace brisel
