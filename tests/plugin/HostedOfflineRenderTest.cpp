// Offline renders through the built VST3, as a host exports: configure, prepare and render at once,
// faster than real time. The first block already carries the full sound of the chosen layout, so every
// render is the same on an idle machine, on a machine whose cores are all busy, and after a wait.
#include "support/BusyCores.h"
#include "support/HostedPlugin.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using vantortest::hostBlockSize;
constexpr double sampleRate = 44100.0;
constexpr int renderLength = 16 * hostBlockSize;

/** An impulse, then a voiced, vowel-like sound with a moving pitch and syllable bursts. */
juce::AudioBuffer<float> impulseAndVoice()
{
    juce::AudioBuffer<float> input(2, renderLength);
    input.clear();
    input.setSample(0, 0, 0.9f);
    input.setSample(1, 0, 0.9f);
    juce::Random random(5);
    double phase = 0.0;
    for (int i = 2048; i < renderLength; ++i)
    {
        const auto t = (i - 2048) / sampleRate;
        phase += juce::MathConstants<double>::twoPi * (120.0 + 20.0 * std::sin(3.0 * t)) / sampleRate;
        double voiced = 0.0;
        for (int harmonic = 1; harmonic <= 20; ++harmonic)
            voiced += std::sin(harmonic * phase) / harmonic * (harmonic == 6 || harmonic == 7 ? 3.0 : 1.0);
        const auto syllable = 0.5 + 0.5 * std::sin(juce::MathConstants<double>::twoPi * 4.0 * t);
        const auto sample = float(0.08 * syllable * voiced) + 0.01f * (random.nextFloat() - 0.5f);
        input.setSample(0, i, sample);
        input.setSample(1, i, 0.7f * sample);
    }
    return input;
}

struct Layout
{
    const char* output;
    int runsUnderLoad;
};

class HostedOfflineRender : public ::testing::TestWithParam<Layout>
{
protected:
    /** A fresh instance, configured as a renderer does, prepared and rendered at once; waitMs of the
        host's message loop between prepare and the first block stand for a slower host. */
    juce::AudioBuffer<float> render(int waitMs = 0)
    {
        auto plugin = vantortest::loadBuiltPlugin(sampleRate, hostBlockSize);
        vantortest::setParameterText(*plugin, "InputChannelConfig", "Stereo");
        vantortest::setParameterText(*plugin, "OutputChannelConfig", GetParam().output);
        // Away from the listener: the distance gain and its rate-dependent EQ take part.
        vantortest::setParameterText(*plugin, "Panner3D_X", "-1.5");
        vantortest::setParameterText(*plugin, "Panner3D_Y", "2");
        plugin->setNonRealtime(true);
        plugin->prepareToPlay(sampleRate, hostBlockSize);
        if (waitMs > 0)
            vantortest::pumpMessages(waitMs);

        const auto input = impulseAndVoice();
        juce::AudioBuffer<float> output(2, renderLength);
        juce::AudioBuffer<float> block(2, hostBlockSize);
        juce::MidiBuffer midi;
        for (int start = 0; start < renderLength; start += hostBlockSize)
        {
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom(channel, 0, input, channel, start, hostBlockSize);
            plugin->processBlock(block, midi);
            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom(channel, start, block, channel, 0, hostBlockSize);
        }
        plugin->releaseResources();
        return output;
    }
};

/** The first sample at which the two renders differ, or -1. */
int firstDifference(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int i = 0; i < a.getNumSamples(); ++i)
        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            if (a.getSample(channel, i) != b.getSample(channel, i))
                return i;
    return -1;
}

TEST_P(HostedOfflineRender, IsTheSameOnABusyMachineAndAfterAWait)
{
    const auto reference = render();
    // Sound from the first block on: the start plays at full level.
    ASSERT_GT(reference.getMagnitude(0, 0, hostBlockSize), 0.0f) << "the first block is silent";
    ASSERT_GT(reference.getMagnitude(0, renderLength - 4 * hostBlockSize, 4 * hostBlockSize), 1e-3f);

    EXPECT_EQ(firstDifference(render(200 * vantortest::slowBuildFactor), reference), -1) << "after a wait";

    const vantortest::BusyCores load;
    for (int run = 0; run < GetParam().runsUnderLoad; ++run)
    {
        const auto output = render();
        const auto at = firstDifference(output, reference);
        ASSERT_EQ(at, -1) << "run " << run << " on a busy machine: " << output.getSample(0, std::max(at, 0))
                          << " against " << reference.getSample(0, std::max(at, 0)) << " on the left";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOutput, HostedOfflineRender,
                         ::testing::Values(Layout{"Binaural(HPL)", 20}, Layout{"Stereo", 5}, Layout{"Mono", 5},
                                           Layout{"Binaural(HRTF)", 20}),
                         [](const auto& testInfo)
                         {
                             return juce::String(testInfo.param.output)
                                 .retainCharacters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
                                 .toStdString();
                         });

} // namespace
