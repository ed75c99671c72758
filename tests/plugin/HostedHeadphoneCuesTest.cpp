// Interaural cues of the two headphone outputs through the built VST3, against the measured head their
// responses come from: a mono source at radius 1 on the horizon, both distance curves "Off". The direct
// output keeps the head's time and level differences at every azimuth; the cube output cannot reach the
// differences of directions between its corners, and misses them by more on average.
#include "support/HostedPlugin.h"
#include "support/MeasuredHead.h"
#include "support/Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

namespace
{
using vantortest::hostBlockSize;
using vantortest::hostSampleRate;
using vantortest::degrees;
const int azimuths[] = {15, 30, 45, 60, 75, 90, 120, 150};

struct Cues
{
    double itd;       // seconds, positive when the right ear is reached first
    double ildAt8kHz; // right minus left, dB
};

Cues cuesOf(const vantortest::EarPair& pair)
{
    return {vantortest::interauralTimeDifference(pair), vantortest::octaveLevelDifferences(pair).back()};
}

/** The impulse response of both ears with the source at an azimuth on the horizon, once the plug-in's
    ramps and the previous position's tails are over. */
vantortest::EarPair renderImpulse(juce::AudioPluginInstance& plugin, int azimuthDegrees)
{
    vantortest::setParameterText(plugin, "Panner3D_X", juce::String(std::sin(azimuthDegrees * degrees), 6));
    vantortest::setParameterText(plugin, "Panner3D_Y", juce::String(std::cos(azimuthDegrees * degrees), 6));

    vantortest::EarPair pair;
    pair.sampleRate = hostSampleRate;
    juce::AudioBuffer<float> block(2, hostBlockSize);
    juce::MidiBuffer midi;
    constexpr int settleBlocks = 48, responseBlocks = 20;
    for (int b = 0; b < settleBlocks + responseBlocks; ++b)
    {
        block.clear();
        if (b == settleBlocks)
            block.setSample(0, 0, 1.0f);
        plugin.processBlock(block, midi);
        if (b >= settleBlocks)
            for (int ear = 0; ear < 2; ++ear)
                pair.ears[std::size_t(ear)].insert(pair.ears[std::size_t(ear)].end(),
                                                   block.getReadPointer(ear),
                                                   block.getReadPointer(ear) + hostBlockSize);
    }
    return pair;
}

std::vector<Cues> renderedCues(const char* output)
{
    auto plugin = vantortest::loadBuiltPlugin(hostSampleRate, hostBlockSize);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::mono());
    layout.outputBuses.add(juce::AudioChannelSet::stereo());
    EXPECT_TRUE(plugin->setBusesLayout(layout));
    vantortest::setParameterText(*plugin, "InputChannelConfig", "Mono");
    vantortest::setParameterText(*plugin, "OutputChannelConfig", output);
    vantortest::setParameterText(*plugin, "DistanceGainAttCurve", "Off");
    vantortest::setParameterText(*plugin, "DistanceEqGainAttCurve", "Off");
    // Offline, every block first lets the plug-in's own message thread finish the position update.
    plugin->setNonRealtime(true);
    plugin->prepareToPlay(hostSampleRate, hostBlockSize);

    std::vector<Cues> cues;
    for (const auto azimuth : azimuths)
        cues.push_back(cuesOf(renderImpulse(*plugin, azimuth)));
    plugin->releaseResources();
    return cues;
}

TEST(HostedHeadphoneCues, TheDirectOutputKeepsTheMeasuredHeadsCuesWhereTheCubeCannot)
{
    const vantortest::MeasuredHead head;
    const auto direct = renderedCues("Binaural(HRTF)");
    const auto cube = renderedCues("Binaural(HPL)");

    double directError = 0.0, cubeError = 0.0;
    std::cout << "azimuth | ITD head / HRTF / HPL (us) | ILD 8 kHz head / HRTF / HPL (dB)\n" << std::fixed;
    for (std::size_t i = 0; i < std::size(azimuths); ++i)
    {
        const auto measured = cuesOf(head.equalisedPair(
            head.nearest({std::sin(azimuths[i] * degrees), std::cos(azimuths[i] * degrees), 0.0})));
        std::cout << std::setw(4) << azimuths[i] << " | " << std::setprecision(0) << measured.itd * 1e6
                  << " / " << direct[i].itd * 1e6 << " / " << cube[i].itd * 1e6 << " | "
                  << std::setprecision(1) << measured.ildAt8kHz << " / " << direct[i].ildAt8kHz << " / "
                  << cube[i].ildAt8kHz << "\n";
        EXPECT_NEAR(direct[i].itd, measured.itd, 10e-6) << "azimuth " << azimuths[i];
        EXPECT_NEAR(direct[i].ildAt8kHz, measured.ildAt8kHz, 0.5) << "azimuth " << azimuths[i];
        directError += std::abs(direct[i].itd - measured.itd);
        cubeError += std::abs(cube[i].itd - measured.itd);
    }
    EXPECT_LT(directError, cubeError / 10.0);
}

} // namespace
