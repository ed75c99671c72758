#pragma once

#include "shared/IGraphFactory.h"

namespace brisel
{

/** Builds the frame of every graph (input, master gain, output, FuMa converter where needed) and
    lets the recipe for the pair of layouts add and wire the spatial processors. Stateless; message
    thread only. A pair without a recipe gets a frame-only graph, which is silent. */
class GraphFactory : public IGraphFactory
{
public:
    std::unique_ptr<GraphData> createGraph(const IProcessorStateProvider& state, ChannelIO io,
                                           double sampleRate, int blockSize) override;
};

} // namespace brisel
