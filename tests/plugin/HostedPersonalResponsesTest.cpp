// A listener's own SOFA set through the built VST3, as a restored project brings it: Debian's MIT KEMAR
// file sounds as the built-in responses (within 0.2 dB per third octave up to 16 kHz, the same
// interaural delay); the same set with its ears swapped swaps the output channels; the state keeps the
// set from the first sample of an offline render into a fresh instance; a missing file leaves the
// built-in sound and keeps its path in the state.
#include "dsp/hrtf/PersonalResponseSet.h"
#include "support/DebugLogCapture.h"
#include "support/HostedPlugin.h"
#include "support/HostedState.h"
#include "support/SofaTestFile.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
using vantortest::hostBlockSize;
using vantortest::hostSampleRate;
// A first impulse at sample 0 shows which set plays from the first block; the second, once any start-up
// fade is over, is the one measured.
constexpr int measuredStart = 8 * hostBlockSize;
constexpr int impulseLength = 16 * hostBlockSize;

const juce::File mitFile("/usr/share/libmysofa/MIT_KEMAR_normal_pinna.sofa");

struct Position
{
    const char* x;
    const char* y;
    const char* z;
};

// Front left, right side slightly up, behind and above.
const Position positions[] = {{"-1.5", "2", "0"}, {"2.5", "0.3", "0.5"}, {"0.4", "-2", "1.5"}};

/** A fresh instance given `hostState` (if any), configured, prepared offline and fed impulses on both
    inputs at samples 0 and measuredStart; both ears, `impulseLength` samples from measuredStart on, or from 0
    with fromTheStart. */
juce::AudioBuffer<float> renderImpulse(const Position& at, const juce::MemoryBlock& hostState = {},
                                       juce::MemoryBlock* savedState = nullptr, bool fromTheStart = false)
{
    auto plugin = vantortest::loadBuiltPlugin(hostSampleRate, hostBlockSize);
    if (!hostState.isEmpty())
        plugin->setStateInformation(hostState.getData(), static_cast<int>(hostState.getSize()));
    vantortest::setParameterText(*plugin, "InputChannelConfig", "Mono");
    vantortest::setParameterText(*plugin, "OutputChannelConfig", "Binaural(HPL)");
    vantortest::setParameterText(*plugin, "Panner3D_X", at.x);
    vantortest::setParameterText(*plugin, "Panner3D_Y", at.y);
    vantortest::setParameterText(*plugin, "Panner3D_Z", at.z);
    plugin->setNonRealtime(true);
    plugin->prepareToPlay(hostSampleRate, hostBlockSize);

    juce::AudioBuffer<float> output(2, measuredStart + impulseLength), block(2, hostBlockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < output.getNumSamples(); start += hostBlockSize)
    {
        block.clear();
        if (start == 0 || start == measuredStart)
            block.setSample(0, 0, 0.5f), block.setSample(1, 0, 0.5f);
        plugin->processBlock(block, midi);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom(channel, start, block, channel, 0, hostBlockSize);
    }
    plugin->releaseResources();
    if (savedState != nullptr)
        plugin->getStateInformation(*savedState);
    juce::AudioBuffer<float> measured(2, impulseLength);
    for (int channel = 0; channel < 2; ++channel)
        measured.copyFrom(channel, 0, output, channel, fromTheStart ? 0 : measuredStart, impulseLength);
    return measured;
}

/** The default state of the built plug-in with a SOFA file named in its configuration. */
juce::MemoryBlock stateNaming(const juce::String& path, const juce::String& hash)
{
    auto plugin = vantortest::loadBuiltPlugin(hostSampleRate, hostBlockSize);
    juce::MemoryBlock state;
    plugin->getStateInformation(state);
    return brisel::hosting::withPersonalResponses(state, path, hash);
}

juce::MemoryBlock stateNaming(const juce::File& file)
{
    return stateNaming(file.getFullPathName(), brisel::PersonalResponseSet::hashOf(file));
}

/** Energy of one channel in the third octave around centre (Hz), in dB. */
double thirdOctaveDb(const juce::AudioBuffer<float>& b, int channel, double centre)
{
    const auto low = centre / std::pow(2.0, 1.0 / 6.0), high = centre * std::pow(2.0, 1.0 / 6.0);
    double energy = 0.0;
    // 40 frequencies per band; the 8192-sample response resolves 6 Hz.
    for (auto f = low; f < high; f += (high - low) / 40.0)
    {
        std::complex<double> sum = 0.0;
        const auto rotation = std::polar(1.0, -2.0 * M_PI * f / hostSampleRate);
        std::complex<double> phasor = 1.0;
        for (int n = 0; n < b.getNumSamples(); ++n, phasor *= rotation)
            sum += double(b.getSample(channel, n)) * phasor;
        energy += std::norm(sum);
    }
    return 10.0 * std::log10(energy + 1e-30);
}

/** Lag of the right ear behind the left at the peak of their cross-correlation, below 1.5 kHz. */
int interauralLag(const juce::AudioBuffer<float>& b)
{
    // Low-passed by a moving average of 16 samples (first zero at 3 kHz).
    std::vector<double> ears[2];
    for (int channel = 0; channel < 2; ++channel)
        for (int n = 0; n + 16 < b.getNumSamples(); ++n)
        {
            double sum = 0.0;
            for (int k = 0; k < 16; ++k)
                sum += b.getSample(channel, n + k);
            ears[channel].push_back(sum);
        }
    int best = 0;
    double bestValue = -1e300;
    for (int lag = -72; lag <= 72; ++lag)
    {
        double value = 0.0;
        for (int n = 0; n < int(ears[0].size()); ++n)
            if (n + lag >= 0 && n + lag < int(ears[1].size()))
                value += ears[0][std::size_t(n)] * ears[1][std::size_t(n + lag)];
        if (value > bestValue)
            bestValue = value, best = lag;
    }
    return best;
}

float largestDifference(const juce::AudioBuffer<float>& a, int channelA, const juce::AudioBuffer<float>& b, int channelB)
{
    float largest = 0.0f;
    for (int n = 0; n < a.getNumSamples(); ++n)
        largest = std::max(largest, std::abs(a.getSample(channelA, n) - b.getSample(channelB, n)));
    return largest;
}

TEST(HostedPersonalResponses, TheMitKemarFileSoundsAsTheBuiltInResponses)
{
    const auto state = stateNaming(mitFile);
    for (const auto& at : positions)
    {
        const auto builtIn = renderImpulse(at);
        const auto personal = renderImpulse(at, state);
        for (int ear = 0; ear < 2; ++ear)
            for (auto centre = 100.0; centre <= 16000.0; centre *= std::pow(2.0, 1.0 / 3.0))
                EXPECT_NEAR(thirdOctaveDb(personal, ear, centre), thirdOctaveDb(builtIn, ear, centre), 0.2)
                    << "ear " << ear << " at " << centre << " Hz, source at " << at.x << ", " << at.y;
        EXPECT_EQ(interauralLag(personal), interauralLag(builtIn)) << at.x << ", " << at.y;
    }
}

TEST(HostedPersonalResponses, TheSameSetWithItsEarsSwappedSwapsTheOutputChannels)
{
    const auto mit = brisel::PersonalResponseSet::load(mitFile);
    const auto& set = mit->getMeasurements();
    vantortest::SofaTestFile swapped;
    swapped.sampleRate = set.sampleRate();
    swapped.length = int(set.length());
    swapped.positions.clear();
    for (std::size_t m = 0; m < set.numMeasurements(); ++m)
    {
        const auto d = set.direction(m);
        swapped.positions.push_back({std::atan2(-d.x, d.y) * 180.0 / M_PI, std::asin(d.z) * 180.0 / M_PI, 1.4});
    }
    swapped.sample = [&set](int m, int r, int n) { return set.samples(std::size_t(m), 1 - r)[n]; };
    const auto file = vantortest::temporaryFile("vantor-swapped.sofa");
    swapped.write(file.getFullPathName().toStdString());

    const auto state = stateNaming(file);
    for (const auto& at : positions)
    {
        const auto builtIn = renderImpulse(at);
        const auto personal = renderImpulse(at, state);
        const auto peak = builtIn.getMagnitude(0, impulseLength);
        EXPECT_LT(largestDifference(personal, 0, builtIn, 1), 1e-4f * peak) << at.x << ", " << at.y;
        EXPECT_LT(largestDifference(personal, 1, builtIn, 0), 1e-4f * peak) << at.x << ", " << at.y;
    }
    file.deleteFile();
}

TEST(HostedPersonalResponses, ASavedProjectRecallsTheSetInAFreshInstance)
{
    const auto file = vantortest::temporaryFile("vantor-recalled.sofa");
    vantortest::SofaTestFile{}.write(file.getFullPathName().toStdString());

    juce::MemoryBlock saved;
    vantortest::DebugLogCapture log;
    const auto first = renderImpulse(positions[0], stateNaming(file), &saved);
    EXPECT_EQ(log.text(), "") << "the plug-in did not take the set";
    const auto envelope = vantortest::readPluginEnvelope(saved);
    ASSERT_NE(envelope, nullptr);
    EXPECT_TRUE(envelope->getStringAttribute("ConfigState").contains(file.getFullPathName()));

    const auto recalled = renderImpulse(positions[0], saved);
    EXPECT_EQ(largestDifference(first, 0, recalled, 0), 0.0f);
    EXPECT_EQ(largestDifference(first, 1, recalled, 1), 0.0f);
    const auto builtIn = renderImpulse(positions[0]);
    EXPECT_GT(largestDifference(first, 0, builtIn, 0), 0.1f * builtIn.getMagnitude(0, impulseLength)) << "not the set";

    // In the first block of the recalled offline render, too.
    const auto firstBlock = renderImpulse(positions[0], saved, nullptr, true);
    const auto builtInFirstBlock = renderImpulse(positions[0], {}, nullptr, true);
    auto firstBlockDifference = 0.0f;
    for (int n = 0; n < hostBlockSize; ++n)
        firstBlockDifference =
            std::max(firstBlockDifference, std::abs(firstBlock.getSample(0, n) - builtInFirstBlock.getSample(0, n)));
    EXPECT_GT(firstBlockDifference, 0.1f * builtInFirstBlock.getMagnitude(0, 0, hostBlockSize));
    file.deleteFile();
}

TEST(HostedPersonalResponses, AMissingOrChangedFileLeavesTheBuiltInSoundAndKeepsItsPath)
{
    const auto builtIn = renderImpulse(positions[0]);
    const auto file = vantortest::temporaryFile("vantor-changed.sofa");
    vantortest::SofaTestFile{}.write(file.getFullPathName().toStdString());

    for (const auto& state : {stateNaming("/nonexistent/folder/head.sofa", juce::String::repeatedString("ab", 32)),
                              stateNaming(file.getFullPathName(), juce::String::repeatedString("0", 64))})
    {
        juce::MemoryBlock saved;
        const auto output = renderImpulse(positions[0], state, &saved);
        EXPECT_EQ(largestDifference(output, 0, builtIn, 0), 0.0f);
        EXPECT_EQ(largestDifference(output, 1, builtIn, 1), 0.0f);
        EXPECT_EQ(vantortest::readPluginEnvelope(saved)->getStringAttribute("ConfigState"),
                  vantortest::readPluginEnvelope(state)->getStringAttribute("ConfigState"));
    }
    file.deleteFile();
}

} // namespace
