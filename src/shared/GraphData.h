#pragma once

#include "shared/ChannelConfig.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace brisel
{

class AmbisonicDecoder;
class AmbisonicEncoder;
class AmbisonicTranscoder;
class AmbisonicSceneRotator;
class FormatConverter;
class GainProcessor;
class Panner3D;
class BinauralProcessor;
class DirectBinauralProcessor;

/** One built processing graph for one pair of layouts. The graph owns every node; the pointers are
    views into it (null where the recipe has no such node). Built on the message thread by a graph
    factory, owned by the graph updater, run by the graph host on the audio thread. */
struct GraphData
{
    juce::AudioProcessorGraph graph;
    ChannelIO channelIO;
    juce::AudioProcessor* inputNode = nullptr;
    AmbisonicDecoder* decoder = nullptr;
    AmbisonicEncoder* encoder = nullptr;
    AmbisonicTranscoder* transcoder = nullptr;
    AmbisonicSceneRotator* sceneRotator = nullptr;
    FormatConverter* formatConverter = nullptr;
    GainProcessor* gain = nullptr;
    Panner3D* panner = nullptr;
    BinauralProcessor* binaural = nullptr;
    DirectBinauralProcessor* directBinaural = nullptr; // the direct headphone output's renderer
    juce::AudioProcessor* outputNode = nullptr;
};

} // namespace brisel
