// The ambisonic processors take their parameters' handles when they are built: a block looks nothing up
// by identifier (a string search on the audio thread), yet follows every change.
#include "dsp/ambisonics/AmbisonicDecoder.h"
#include "dsp/ambisonics/AmbisonicSceneRotator.h"
#include "dsp/ambisonics/AmbisonicTranscoder.h"
#include "shared/ParameterIds.h"

#include "dsp/FakeProcessorState.h"

#include <gtest/gtest.h>

namespace
{
using brisel::SpeakerLayout;
namespace ParameterIds = brisel::ParameterIds;

juce::AudioProcessor::BusesLayout buses(int inputs, int outputs)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::discreteChannels(inputs));
    layout.outputBuses.add(juce::AudioChannelSet::discreteChannels(outputs));
    return layout;
}

double energyOf(const juce::AudioBuffer<float>& buffer)
{
    double sum = 0.0;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            sum += static_cast<double>(buffer.getSample(channel, i)) * buffer.getSample(channel, i);
    return sum;
}
} // namespace

TEST(AmbisonicParameterReads, BlocksReadNoParameterByIdentifierAndFollowEveryChange)
{
    constexpr int blockSize = 64;
    brisel::test::FakeProcessorState state;
    state.setLayouts(SpeakerLayout::ambisonic3rd, SpeakerLayout::ambisonic3rd);
    state.set(ParameterIds::transcodingOrder, 7.0f);

    brisel::AmbisonicSceneRotator rotator(state);
    ASSERT_TRUE(rotator.setBusesLayout(buses(16, 16)));
    brisel::AmbisonicDecoder decoder(state, SpeakerLayout::mono, brisel::AmbisonicDecoder::allrad);
    decoder.setAmbisonicOrder(1);
    brisel::AmbisonicTranscoder transcoder(state, SpeakerLayout::stereo);
    for (auto* processor : std::initializer_list<brisel::ProcessorBase*>{&rotator, &decoder, &transcoder})
        processor->prepareToPlay(48000.0, blockSize);
    const int readsWhenBuilt = state.readsByIdentifier();

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer(16, blockSize);
    const auto process = [&](juce::AudioProcessor& processor, int channel)
    {
        buffer.clear();
        juce::FloatVectorOperations::fill(buffer.getWritePointer(channel), 1.0f, blockSize);
        processor.processBlock(buffer, midi);
        return buffer;
    };

    // A yaw of a quarter turn moves the front (X, ACN 3) to a side (Y, ACN 1); no yaw moves it back.
    state.set(ParameterIds::panner3DYaw, juce::MathConstants<float>::halfPi);
    auto turned = process(rotator, 3);
    EXPECT_NEAR(std::abs(turned.getSample(1, 0)), 1.0f, 1e-3f);
    EXPECT_NEAR(turned.getSample(3, 0), 0.0f, 1e-3f);
    state.set(ParameterIds::panner3DYaw, 0.0f);
    EXPECT_NEAR(process(rotator, 3).getSample(3, 0), 1.0f, 1e-3f);

    // The density scales W from the next block on.
    const double fullW = energyOf(process(decoder, 0));
    state.set(ParameterIds::wChannelGain, -6.0f);
    EXPECT_NEAR(energyOf(process(decoder, 0)) / fullW, juce::Decibels::decibelsToGain(-12.0), 1e-5);

    // A new order starts the transcoder's fade.
    const double steady = energyOf(process(transcoder, 0));
    state.set(ParameterIds::transcodingOrder, 1.0f);
    EXPECT_LT(energyOf(process(transcoder, 0)), 0.5 * steady);

    EXPECT_EQ(state.readsByIdentifier(), readsWhenBuilt);
}
