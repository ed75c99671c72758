#pragma once

#include "shared/GraphData.h"

#include <memory>

namespace brisel
{

class IProcessorStateProvider;

/** Builds a complete, unprepared graph for a pair of layouts. Message thread only. */
class IGraphFactory
{
public:
    virtual ~IGraphFactory() = default;

    virtual std::unique_ptr<GraphData> createGraph(const IProcessorStateProvider& state, ChannelIO io,
                                                   double sampleRate, int blockSize) = 0;
};

/** The product's factory with all its recipes. */
std::unique_ptr<IGraphFactory> createDefaultGraphFactory();

} // namespace brisel
