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

    double sampleRate = 0.0;
    int blockSize = 0;
    client.getRateAndBufferSizeDetails(sampleRate, blockSize);

    // A failure here must not end the host's process: the host keeps the graph it had.
    std::unique_ptr<GraphData> built;
    try
    {
        built = factory->createGraph(client.getProcessorState(), *io, sampleRate, blockSize);
        client.onUpdateGraph(built.get());
    }
    catch (const std::exception& failure)
    {
        built.reset();
        reportFailure(*io, failure.what());
    }
    catch (...)
    {
        built.reset();
        reportFailure(*io, "unknown error");
    }

    if (built != nullptr)
    {
        // The audio thread has let go of the old graph; nothing else refers to it.
        currentGraphData = std::move(built);
        lastFailure.reset();
        return;
    }

    client.onGraphUnbuildable(*io);
    if (currentGraphData != nullptr)
    {
        try
        {
            client.onUpdateGraph(currentGraphData.get());
        }
        catch (...)
        {
            currentGraphData.reset();
        }
    }
}

void GraphUpdater::reportFailure(ChannelIO io, const char* reason)
{
    if (lastFailure == io)
        return;

    lastFailure = io;
    juce::Logger::outputDebugString("GraphUpdater: cannot build the graph for layouts " + juce::String(io.input) +
                                    " -> " + juce::String(io.output) + ": " + reason);
}

} // namespace brisel
