/*
 * Each recipe adds its processors to a graph whose frame already exists, records them in
 * GraphData, and connects input, processors and gain node as one chain. The helpers fix the bus
 * layouts. The panner takes one discrete channel per input channel and yields the cube channels.
 * The binaural stage takes the cube channels to stereo. The rotator and the decoder carry
 * ambisonic sets. Channel recipes start at data.inputNode, and ambisonic recipes start at head.
 */
#include "graph/GraphRecipes.h"

#include "dsp/ambisonics/AmbisonicDecoder.h"
#include "dsp/ambisonics/AmbisonicEncoder.h"
#include "dsp/ambisonics/AmbisonicSceneRotator.h"
#include "dsp/ambisonics/AmbisonicTranscoder.h"
#include "dsp/binaural/BinauralProcessor.h"
#include "dsp/binaural/DirectBinauralProcessor.h"
#include "dsp/panning/Panner3D.h"
#include "graph/GainProcessor.h"
#include "layouts/AmbisonicAudioChannelSet.h"
#include "shared/IProcessorStateProvider.h"

namespace brisel
{
namespace
{
using namespace graphwiring;
using binauralresponses::numCubeChannels;

juce::AudioChannelSet discrete(int numChannels)
{
    return juce::AudioChannelSet::discreteChannels(numChannels);
}

int numChannelsOf(SpeakerLayout::ID id)
{
    return SpeakerLayout::getNumChannels(id);
}

/** Every channel-based recipe starts by panning the input's channels onto the cube; on headphones the
    scene stays in place when the listener's head turns. */
Panner3D* addPanner(GraphData& data, const IProcessorStateProvider& state,
                    Panner3D::HeadTracking headTracking = Panner3D::HeadTracking::ignored)
{
    // The node is stored in data.panner before it is returned, so every channel recipe records its
    // panner whatever chain it builds next.
    data.panner = addProcessor(
        data.graph, std::make_unique<Panner3D>(state, headTracking),
        createCustomBusesLayout(discrete(numChannelsOf(data.channelIO.input)), discrete(numCubeChannels)));
    return data.panner;
}

BinauralProcessor* addBinaural(GraphData& data)
{
    data.binaural =
        addProcessor(data.graph, std::make_unique<BinauralProcessor>(),
                     createCustomBusesLayout(discrete(numCubeChannels), juce::AudioChannelSet::stereo()));
    return data.binaural;
}

/** The scene rotator that feeds a decoder: ambisonic input in, the input's own order out. */
AmbisonicSceneRotator* addRotatorForDecoding(GraphData& data, const IProcessorStateProvider& state, int order)
{
    // The output set uses order, which both decoding recipes take from the input, so the rotator's
    // output and the decoder's input have the same channel count.
    data.sceneRotator = addProcessor(data.graph, std::make_unique<AmbisonicSceneRotator>(state),
                                     createCustomBusesLayout(createAmbisonicChannelSet(data.channelIO.input),
                                                             createAmbisonicChannelSet(order)));
    return data.sceneRotator;
}

AmbisonicDecoder* addDecoder(GraphData& data, const IProcessorStateProvider& state,
                             SpeakerLayout::ID outputLayout, int order)
{
    // First order decodes by sampling and higher orders by allrad; for example, a third-order
    // input gets allrad.
    const auto method = order == 1 ? AmbisonicDecoder::sampling : AmbisonicDecoder::allrad;
    data.decoder = addProcessor(
        data.graph, std::make_unique<AmbisonicDecoder>(state, outputLayout, method),
        createCustomBusesLayout(createAmbisonicChannelSet(order), discrete(numChannelsOf(outputLayout))));
    data.decoder->setAmbisonicOrder(order);
    return data.decoder;
}
} // namespace

void createGraphWith3DPanner(GraphData& data, const IProcessorStateProvider& state)
{
    // Cube output: the panner's eight channels go straight to the gain node.
    addConnectionsFromList(data.graph, {data.inputNode, addPanner(data, state), data.gain});
}

void createGraphWith3DPannerHpl(GraphData& data, const IProcessorStateProvider& state)
{
    // Only the headphone path follows the head, so the sources stay in place while the listener
    // turns; the binaural stage then folds the cube channels into stereo.
    auto* panner = addPanner(data, state, Panner3D::HeadTracking::followed);
    addConnectionsFromList(data.graph, {data.inputNode, panner, addBinaural(data), data.gain});
}

void createGraphWithDirectBinaural(GraphData& data, const IProcessorStateProvider& state)
{
    const auto numSources = numChannelsOf(data.channelIO.input);
    // There is no cube in between here: the processor gets one source per input channel and
    // renders them to stereo.
    data.directBinaural =
        addProcessor(data.graph, std::make_unique<DirectBinauralProcessor>(state, numSources),
                     createCustomBusesLayout(discrete(numSources), juce::AudioChannelSet::stereo()));
    addConnectionsFromList(data.graph, {data.inputNode, data.directBinaural, data.gain});
}

void createGraphWith3DPannerEncoder(GraphData& data, const IProcessorStateProvider& state)
{
    auto* panner = addPanner(data, state);
    // The encoder turns the cube channels into the output's ambisonic set, whose order comes from
    // the output layout.
    data.encoder = addProcessor(
        data.graph, std::make_unique<AmbisonicEncoder>(),
        createCustomBusesLayout(discrete(numCubeChannels), createAmbisonicChannelSet(data.channelIO.output)));
    addConnectionsFromList(data.graph, {data.inputNode, panner, data.encoder, data.gain});
}

void createGraphWith3DPannerTranscoder(GraphData& data, const IProcessorStateProvider& state)
{
    auto* panner = addPanner(data, state);
    // Given the output layout, the transcoder turns the eight cube channels into that layout's
    // channel count.
    data.transcoder = addProcessor(
        data.graph, std::make_unique<AmbisonicTranscoder>(state, data.channelIO.output),
        createCustomBusesLayout(discrete(numCubeChannels), discrete(numChannelsOf(data.channelIO.output))));
    addConnectionsFromList(data.graph, {data.inputNode, panner, data.transcoder, data.gain});
}

void createGraphWithSceneRotator(juce::AudioProcessor* head, GraphData& data,
                                 const IProcessorStateProvider& state)
{
    // The buses go from the input's ambisonic set to the output's, so any change of order happens
    // in this node.
    data.sceneRotator =
        addProcessor(data.graph, std::make_unique<AmbisonicSceneRotator>(state),
                     createCustomBusesLayout(createAmbisonicChannelSet(data.channelIO.input),
                                             createAmbisonicChannelSet(data.channelIO.output)));
    addConnectionsFromList(data.graph, {head, data.sceneRotator, data.gain});
}

void createGraphWithSceneRotatorDecoder(juce::AudioProcessor* head, GraphData& data,
                                        const IProcessorStateProvider& state)
{
    const auto order = SpeakerLayout::getNumAmbisonicOrder(data.channelIO.input);
    auto* rotator = addRotatorForDecoding(data, state, order);
    auto* decoder = addDecoder(data, state, data.channelIO.output, order);
    addConnectionsFromList(data.graph, {head, rotator, decoder, data.gain});
}

void createGraphWithSceneRotatorDecoderHpl(juce::AudioProcessor* head, GraphData& data,
                                           const IProcessorStateProvider& state)
{
    const auto order = SpeakerLayout::getNumAmbisonicOrder(data.channelIO.input);
    auto* rotator = addRotatorForDecoding(data, state, order);
    // Headphones decode onto the cube layout at the input's order, after the rotator, and the
    // binaural stage then renders the cube channels to stereo.
    auto* decoder = addDecoder(data, state, SpeakerLayout::cube8ch, order);
    addConnectionsFromList(data.graph, {head, rotator, decoder, addBinaural(data), data.gain});
}

} // namespace brisel
