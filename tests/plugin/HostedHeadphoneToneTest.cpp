// Headphone tone and placement through the built VST3, judged as a listener would: with both distance
// curves "Off", pink noise at each cube corner comes out, averaged over corners and ears, with the
// input's long-term spectrum and level; a source on one side stays louder and earlier in that ear.
#include "support/EarCues.h"
#include "support/HostedPlugin.h"
#include "support/MessageLoop.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using vantortest::hostBlockSize;
using vantortest::hostSampleRate;
constexpr int fftOrder = 13; // 5.9 Hz bins: several per third octave down to 100 Hz
constexpr int fftSize = 1 << fftOrder;

// Seconds of noise measured per source position; sanitizer builds run about ten times slower.
constexpr double measuredSeconds = vantortest::slowBuildFactor > 1 ? 1.0 : 3.0;
// Covers the panner's 50 ms gain ramps and the longest convolution tail (0.17 s); whole blocks.
constexpr int leadInSamples = 48 * hostBlockSize;

std::vector<float> pinkNoise(int numSamples)
{
    // Paul Kellett's three-pole approximation of a -3 dB/octave slope, at about -18 dBFS RMS.
    juce::Random random(16);
    std::vector<float> noise(static_cast<size_t>(numSamples));
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    for (auto& sample : noise)
    {
        const auto white = random.nextDouble() * 2.0 - 1.0;
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        sample = static_cast<float>(0.074 * (b0 + b1 + b2 + white * 0.1848));
    }
    return noise;
}

/** Long-term power spectrum (Welch: Hann windows, half overlap), one value per FFT bin up to Nyquist. */
std::vector<double> powerSpectrum(const float* signal, int numSamples)
{
    juce::dsp::FFT fft(fftOrder);
    juce::dsp::WindowingFunction<float> window(fftSize, juce::dsp::WindowingFunction<float>::hann, false);
    std::vector<double> power(fftSize / 2 + 1, 0.0);
    std::vector<float> frame(2 * fftSize);
    for (int start = 0; start + fftSize <= numSamples; start += fftSize / 2)
    {
        std::fill(frame.begin(), frame.end(), 0.0f);
        std::copy(signal + start, signal + start + fftSize, frame.begin());
        window.multiplyWithWindowingTable(frame.data(), fftSize);
        fft.performRealOnlyForwardTransform(frame.data(), true);
        for (size_t bin = 0; bin < power.size(); ++bin)
            power[bin] += juce::square(double(frame[2 * bin])) + juce::square(double(frame[2 * bin + 1]));
    }
    return power;
}

double bandPower(const std::vector<double>& spectrum, double lowHz, double highHz)
{
    double sum = 0.0;
    for (size_t bin = 0; bin < spectrum.size(); ++bin)
    {
        const auto f = double(bin) * hostSampleRate / fftSize;
        if (f >= lowHz && f < highHz)
            sum += spectrum[bin];
    }
    return sum;
}

double powerDecibels(double powerRatio)
{
    return 10.0 * std::log10(powerRatio);
}

/** The built plug-in hosted with a mono input and headphone output, distance curves off, so only the
    binaural responses shape what a source at a cube corner sounds like. */
class HeadphoneRendering
{
public:
    HeadphoneRendering() : plugin(vantortest::loadBuiltPlugin(hostSampleRate, hostBlockSize))
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(juce::AudioChannelSet::mono());
        layout.outputBuses.add(juce::AudioChannelSet::stereo());
        if (!plugin->setBusesLayout(layout))
            throw std::runtime_error("the plug-in refused mono in, stereo out");
        vantortest::setParameterText(*plugin, "InputChannelConfig", "Mono");
        vantortest::setParameterText(*plugin, "OutputChannelConfig", "Binaural(HPL)");
        vantortest::setParameterText(*plugin, "DistanceGainAttCurve", "Off");
        vantortest::setParameterText(*plugin, "DistanceEqGainAttCurve", "Off");
        plugin->prepareToPlay(hostSampleRate, hostBlockSize);
        vantortest::measureSteadyOutputRms(*plugin, hostBlockSize); // the graph is built and faded in
    }

    ~HeadphoneRendering() { plugin->releaseResources(); }

    /** Both ears' output for the input, played after a lead-in of the same input with the source at
        (x, y, z): the plug-in's ramps and the previous position's tails are over. */
    juce::AudioBuffer<float> render(const char* x, const char* y, const char* z,
                                    const std::vector<float>& input)
    {
        vantortest::setParameterText(*plugin, "Panner3D_X", x);
        vantortest::setParameterText(*plugin, "Panner3D_Y", y);
        vantortest::setParameterText(*plugin, "Panner3D_Z", z);
        vantortest::flushMessageQueue(); // the new position reaches the panner

        const auto numSamples = static_cast<int>(input.size());
        juce::AudioBuffer<float> ears(2, numSamples);
        juce::AudioBuffer<float> block(2, hostBlockSize);
        juce::MidiBuffer midi;
        for (int start = -leadInSamples; start < numSamples; start += hostBlockSize)
        {
            const auto n = std::min(hostBlockSize, numSamples - start);
            block.clear();
            for (int i = 0; i < n; ++i)
                block.setSample(0, i, input[static_cast<size_t>(std::abs(start + i))]);
            plugin->processBlock(block, midi);
            if (start >= 0)
                for (int ear = 0; ear < 2; ++ear)
                    ears.copyFrom(ear, start, block, ear, 0, n);
        }
        return ears;
    }

private:
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

class HostedHeadphoneTone : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { rendering = std::make_unique<HeadphoneRendering>(); }
    static void TearDownTestSuite() { rendering.reset(); }

    static inline std::unique_ptr<HeadphoneRendering> rendering;
    const std::vector<float> noise = pinkNoise(static_cast<int>(measuredSeconds * hostSampleRate));
};

TEST_F(HostedHeadphoneTone, CornerAverageHasTheInputsSpectrumAndLevel)
{
    const auto numSamples = static_cast<int>(noise.size());
    const auto inputSpectrum = powerSpectrum(noise.data(), numSamples);

    std::vector<double> outputSpectrum(inputSpectrum.size(), 0.0);
    for (const auto* x : {"-3", "3"})
        for (const auto* y : {"-3", "3"})
            for (const auto* z : {"-3", "3"})
            {
                const auto ears = rendering->render(x, y, z, noise);
                for (int ear = 0; ear < 2; ++ear)
                {
                    const auto spectrum = powerSpectrum(ears.getReadPointer(ear), numSamples);
                    for (size_t bin = 0; bin < spectrum.size(); ++bin)
                        outputSpectrum[bin] += spectrum[bin] / 16.0;
                }
            }

    // Pink noise over the audio band. The measured set lacks the deep bass (its loudspeaker's roll-off),
    // which the correction's limited boost restores only in part below 80 Hz.
    EXPECT_NEAR(powerDecibels(bandPower(outputSpectrum, 20.0, 20000.0) / bandPower(inputSpectrum, 20.0, 20000.0)),
                0.0, 1.5)
        << "broadband level";
    for (int band = -10; band <= 10; ++band) // the third octaves of 100 Hz ... 10 kHz: 89 Hz to 11.2 kHz
    {
        const auto centre = 1000.0 * std::pow(2.0, band / 3.0);
        const auto low = centre * std::pow(2.0, -1.0 / 6.0), high = centre * std::pow(2.0, 1.0 / 6.0);
        EXPECT_NEAR(powerDecibels(bandPower(outputSpectrum, low, high) / bandPower(inputSpectrum, low, high)), 0.0,
                    3.0)
            << "third octave at " << centre << " Hz";
    }
}

struct SideCase
{
    const char* x;
    int nearEar;
};

class HostedHeadphonePlacement : public HostedHeadphoneTone, public ::testing::WithParamInterface<SideCase>
{
};

TEST_P(HostedHeadphonePlacement, SideSourceIsLouderAboveTwoKilohertzAndEarlierInTheNearEar)
{
    const auto ears = rendering->render(GetParam().x, "0", "0", noise);
    const auto nearEar = GetParam().nearEar, farEar = 1 - nearEar;

    const auto highPower = [&](int ear)
    { return bandPower(powerSpectrum(ears.getReadPointer(ear), ears.getNumSamples()), 2000.0, 16000.0); };
    EXPECT_GE(powerDecibels(highPower(nearEar) / highPower(farEar)), 6.0);

    // Positive when the right ear hears the source later.
    const auto farEarDelay = vantortest::interauralLagSeconds(ears, hostSampleRate) * (nearEar == 0 ? 1.0 : -1.0);
    EXPECT_GE(farEarDelay, 0.0002);
    EXPECT_LE(farEarDelay, 0.0008);
}

INSTANTIATE_TEST_SUITE_P(Sides, HostedHeadphonePlacement,
                         ::testing::Values(SideCase{"-3", 0}, SideCase{"3", 1}),
                         [](const auto& sideCase) { return sideCase.param.nearEar == 0 ? "Left" : "Right"; });

} // namespace
