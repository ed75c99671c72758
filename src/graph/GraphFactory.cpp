/*
 * Builds a processor graph for one pair of input and output layouts. It sizes the graph, adds the
 * input, master gain and output nodes, wires gain to output, and puts a FuMa converter after the
 * input when the input needs one. runRecipe then picks a recipe from the layout pair; the recipe
 * adds the spatial processors and chains them into the gain node. Ambisonic recipes start from
 * head, which is the converter when present and otherwise the input node.
 */
#include "graph/GraphFactory.h"

#include "graph/FormatConverter.h"
#include "graph/GainProcessor.h"
#include "graph/GraphRecipes.h"

namespace brisel
{
namespace
{
using IOProcessor = juce::AudioProcessorGraph::AudioGraphIOProcessor;

bool isSpeakerLayout(SpeakerLayout::ID id)
{
    return id >= 5 && id <= 47;
}

bool isChannelInput(SpeakerLayout::ID id)
{
    // Stereo is listed explicitly, so a stereo input always takes the panner branch below, never
    // the ambisonic one.
    return isSpeakerLayout(id) || id == SpeakerLayout::monoInput || id == SpeakerLayout::stereo;
}

void runRecipe(GraphData& data, const IProcessorStateProvider& state, juce::AudioProcessor* head)
{
    const auto [input, output] = data.channelIO;

    if (isChannelInput(input))
    {
        // Every speaker layout except the cube goes through the transcoder, and the cube takes the
        // panner output directly in the later branch; that branch is reachable only because of
        // this exclusion.
        if (output == SpeakerLayout::mono || output == SpeakerLayout::stereo ||
            (isSpeakerLayout(output) && output != SpeakerLayout::cube8ch))
            createGraphWith3DPannerTranscoder(data, state);
        else if (output == SpeakerLayout::binaural)
            createGraphWith3DPannerHpl(data, state);
        else if (output == SpeakerLayout::binauralHrtf)
            createGraphWithDirectBinaural(data, state);
        else if (output == SpeakerLayout::cube8ch)
            createGraphWith3DPanner(data, state);
        else if (SpeakerLayout::isAmbisonic(output))
            createGraphWith3DPannerEncoder(data, state);
        // An output matched by no branch leaves nothing feeding the gain node, so the graph is
        // silent.
        return;
    }

    if (SpeakerLayout::isAmbisonic(input))
    {
        if (output == SpeakerLayout::mono || output == SpeakerLayout::stereo || isSpeakerLayout(output))
            createGraphWithSceneRotatorDecoder(head, data, state);
        else if (SpeakerLayout::isBinaural(output)) // an ambisonic scene has no sources to hear directly
            createGraphWithSceneRotatorDecoderHpl(head, data, state);
        else if (SpeakerLayout::isAmbisonic(output))
            createGraphWithSceneRotator(head, data, state);
    }
}
} // namespace

std::unique_ptr<GraphData> GraphFactory::createGraph(const IProcessorStateProvider& state, ChannelIO io,
                                                     double sampleRate, int blockSize)
{
    using namespace graphwiring;

    // Built completely before it is returned; a throwing processor destroys the partial graph.
    auto data = std::make_unique<GraphData>();
    data->channelIO = io;

    const auto numIns = SpeakerLayout::getNumChannels(io.input);
    const auto numOuts = SpeakerLayout::getNumChannels(io.output);
    auto& graph = data->graph;
    graph.setPlayConfigDetails(numIns, numOuts, sampleRate, blockSize);
    graph.enableAllBuses();

    data->inputNode = addProcessor(graph, std::make_unique<IOProcessor>(IOProcessor::audioInputNode),
                                   createCanonicalBusesLayout(numIns, numIns));
    data->outputNode = addProcessor(graph, std::make_unique<IOProcessor>(IOProcessor::audioOutputNode),
                                    createCanonicalBusesLayout(numOuts, numOuts));
    // The gain node has the output's channel count and is the end of every recipe's chain.
    data->gain =
        addProcessor(graph, std::make_unique<GainProcessor>(), createCanonicalBusesLayout(numOuts, numOuts));
    addConnectionsFromList(graph, {data->gain, data->outputNode});

    // Channel recipes read data.inputNode directly, so only the ambisonic recipes start from the
    // converter.
    juce::AudioProcessor* head = data->inputNode;
    if (SpeakerLayout::isFuMa(io.input))
    {
        auto converter = std::make_unique<FormatConverter>();
        converter->sourceFormat = FormatConverter::fuMa;
        data->formatConverter =
            addProcessor(graph, std::move(converter), createCanonicalBusesLayout(numIns, numIns));
        addConnectionsFromList(graph, {data->inputNode, data->formatConverter});
        head = data->formatConverter;
    }

    runRecipe(*data, state, head);
    return data;
}

std::unique_ptr<IGraphFactory> createDefaultGraphFactory()
{
    return std::make_unique<GraphFactory>();
}

} // namespace brisel
