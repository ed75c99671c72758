// The graph recipes: which processors each pair of layouts gets and how they are wired.
#include "graph/GraphFactory.h"
#include "dsp/ambisonics/AmbisonicSceneRotator.h"
#include "state/StateTestProcessor.h"

#include <gtest/gtest.h>

namespace
{
using brisel::SpeakerLayout;

struct RecipeCase
{
    SpeakerLayout::ID input;
    SpeakerLayout::ID output;
    int nodes;
    int connections;
    bool panner, transcoder, binaural, encoder, rotator, decoder, converter;
    bool directBinaural = false;
};

class GraphRecipes : public ::testing::TestWithParam<RecipeCase>
{
protected:
    statetest::StateTestProcessor host;
};

TEST_P(GraphRecipes, BuildTheChainForThePair)
{
    const auto& recipe = GetParam();
    auto data = brisel::GraphFactory().createGraph(host.manager, {recipe.input, recipe.output}, 48000.0, 512);

    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->channelIO, (brisel::ChannelIO{recipe.input, recipe.output}));
    EXPECT_EQ(data->graph.getNumNodes(), recipe.nodes);
    EXPECT_EQ(static_cast<int>(data->graph.getConnections().size()), recipe.connections);
    EXPECT_NE(data->gain, nullptr);
    EXPECT_EQ(data->panner != nullptr, recipe.panner);
    EXPECT_EQ(data->transcoder != nullptr, recipe.transcoder);
    EXPECT_EQ(data->binaural != nullptr, recipe.binaural);
    EXPECT_EQ(data->encoder != nullptr, recipe.encoder);
    EXPECT_EQ(data->sceneRotator != nullptr, recipe.rotator);
    EXPECT_EQ(data->decoder != nullptr, recipe.decoder);
    EXPECT_EQ(data->formatConverter != nullptr, recipe.converter);
    EXPECT_EQ(data->directBinaural != nullptr, recipe.directBinaural);
}

// Connections: channel by channel between neighbours, including gain to output.
INSTANTIATE_TEST_SUITE_P(
    Pairs, GraphRecipes,
    ::testing::Values(
        // stereo to headphones: 2 + 8 + 2 + 2
        RecipeCase{SpeakerLayout::stereo, SpeakerLayout::binaural, 5, 14, true, false, true, false, false,
                   false, false},
        // stereo to the direct headphone output: input, renderer, gain, output: 2 + 2 + 2
        RecipeCase{SpeakerLayout::stereo, SpeakerLayout::binauralHrtf, 4, 6, false, false, false, false, false,
                   false, false, true},
        // mono to the direct headphone output: 1 + 2 + 2
        RecipeCase{SpeakerLayout::monoInput, SpeakerLayout::binauralHrtf, 4, 5, false, false, false, false, false,
                   false, false, true},
        // mono to mono: 1 + 8 + 1 + 1
        RecipeCase{SpeakerLayout::monoInput, SpeakerLayout::mono, 5, 11, true, true, false, false, false,
                   false, false},
        // stereo to the cube itself: 2 + 8 + 8
        RecipeCase{SpeakerLayout::stereo, SpeakerLayout::cube8ch, 4, 18, true, false, false, false, false,
                   false, false},
        // stereo to third order: 2 + 8 + 16 + 16
        RecipeCase{SpeakerLayout::stereo, SpeakerLayout::ambisonic3rd, 5, 42, true, false, false, true, false,
                   false, false},
        // first-order FuMa to first order: input, converter, rotator, gain, output: 4 + 4 + 4 + 4
        RecipeCase{SpeakerLayout::ambisonic1stFuMa, SpeakerLayout::ambisonic1st, 5, 16, false, false, false,
                   false, true, false, true},
        // second order to 5.1: 9 + 9 + 6 + 6
        RecipeCase{SpeakerLayout::ambisonic2nd, SpeakerLayout::surround5_1, 5, 30, false, false, false, false,
                   true, true, false},
        // first order to headphones: 4 + 4 + 8 + 2 + 2
        RecipeCase{SpeakerLayout::ambisonic1st, SpeakerLayout::binaural, 6, 20, false, false, true, false,
                   true, true, false},
        // an ambisonic scene has no sources of its own: heard through the cube, as on the other headphone
        // output
        RecipeCase{SpeakerLayout::ambisonic1st, SpeakerLayout::binauralHrtf, 6, 20, false, false, true, false,
                   true, true, false},
        // no recipe: frame only, gain to output
        RecipeCase{SpeakerLayout::stereo, SpeakerLayout::monoInput, 3, 1, false, false, false, false, false,
                   false, false},
        RecipeCase{SpeakerLayout::mono, SpeakerLayout::stereo, 3, 2, false, false, false, false, false, false,
                   false}));

// The recipe for ambisonic input puts a rotator of the input's order in the chain, but the rotator only
// takes orders up to three: above that it keeps a narrower bus than the input has. The graph is still
// built whole, and no 49-channel rotator exists.
TEST(GraphRecipes, AboveThirdOrderTheRotatorRefusesTheInputsWidthYetTheGraphIsBuilt)
{
    statetest::StateTestProcessor host;
    auto data = brisel::GraphFactory().createGraph(
        host.manager, {SpeakerLayout::ambisonic6th, SpeakerLayout::ambisonic7th}, 48000.0, 512);
    ASSERT_NE(data->sceneRotator, nullptr);
    EXPECT_NE(data->sceneRotator->getTotalNumInputChannels(), 49);
    EXPECT_EQ(data->graph.getNumNodes(), 4);
}

TEST(GraphRecipes, FrameOnlyGraphIsSilent)
{
    statetest::StateTestProcessor host;
    auto data = brisel::GraphFactory().createGraph(
        host.manager, {SpeakerLayout::stereo, SpeakerLayout::monoInput}, 48000.0, 64);
    data->graph.prepareToPlay(48000.0, 64);
    juce::AudioBuffer<float> buffer(2, 64);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(channel), 0.5f, 64);
    juce::MidiBuffer midi;
    data->graph.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getMagnitude(0, 64), 0.0f);
}

} // namespace
