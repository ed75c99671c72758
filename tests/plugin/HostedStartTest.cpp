// Every start plays at full level through the built VST3: after prepareToPlay, after reset and after a
// state restore, an impulse or a tone that starts at sample 0 comes out exactly as the same signal
// does once the plug-in has run for a second (the steady state), at every output and rate; the master
// gain follows its fader to +12 dB, and the output clip still holds a loud signal at 2.0.
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One test parameter: the text set on OutputChannelConfig, plus the rate and block size used both
// to load the plug-in and to prepare it.
struct StartCase
{
    const char* output;
    double sampleRate;
    int blockSize;
};

// Googletest finds this overload by argument-dependent lookup and prints it in failure messages
// and test listings, instead of a dump of the struct's bytes.
void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.output << " at " << c.sampleRate << " Hz in blocks of " << c.blockSize;
}

/** Where two renders differ most, relative to the reference's peak. */
struct Difference
{
    // The absolute difference divided by the reference's peak; it stays 0 when the two renders
    // agree sample for sample.
    float relative = 0.0f;
    int channel = 0;
    int sample = 0;
};

// The peak is the reference's largest magnitude across all its channels, so the reference must not
// be silent; the test asserts that before calling this. Only the reference's channels and samples
// are scanned, so actual needs at least as many. The strict comparison keeps the first of equal
// maxima, and identical renders return {0, 0, 0}.
Difference largestDifference(const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& reference)
{
    const auto peak = reference.getMagnitude(0, reference.getNumSamples());
    Difference largest;
    for (int channel = 0; channel < reference.getNumChannels(); ++channel)
        for (int i = 0; i < reference.getNumSamples(); ++i)
        {
            // Example: with a peak of 0.5, a difference of 0.000005 gives 1e-5, exactly the test's
            // limit.
            const auto relative = std::abs(actual.getSample(channel, i) - reference.getSample(channel, i)) / peak;
            if (relative > largest.relative)
                largest = {relative, channel, i};
        }
    return largest;
}

// Each parameter gets a fresh instance loaded at its own rate and block size. SetUp only sets
// parameters; each test calls prepare itself before rendering.
class HostedStart : public ::testing::TestWithParam<StartCase>
{
protected:
    void SetUp() override
    {
        // The instance is loaded for this case's rate and block size, the same values prepare
        // later passes to prepareToPlay.
        plugin = vantortest::loadBuiltPlugin(GetParam().sampleRate, GetParam().blockSize);
        // Away from the listener and below unity gain: the panner's and the gain node's ramps, the
        // distance gain and its shelf all take part.
        vantortest::setParameterText(*plugin, "InputChannelConfig", "Stereo");
        // The parameter's output text, for example "Binaural(HRTF)".
        vantortest::setParameterText(*plugin, "OutputChannelConfig", GetParam().output);
        vantortest::setParameterText(*plugin, "Panner3D_X", "-1.5");
        vantortest::setParameterText(*plugin, "Panner3D_Y", "2");
        vantortest::setParameterText(*plugin, "MasterGain", "-6");
        vantortest::setParameterText(*plugin, "TranscodingOrder", "3");
    }

    // Runs after every case, whatever its outcome; the instance itself goes when the fixture is
    // destroyed.
    void TearDown() override { plugin->releaseResources(); }

    void prepare() { plugin->prepareToPlay(GetParam().sampleRate, GetParam().blockSize); }

    // Feeds the input through in blocks of the case's size, with a shorter last block: 14400
    // samples in blocks of 512 are 28 full blocks and one of 64. The trailing setSize argument
    // avoids reallocating, so shrinking the last block keeps the buffer's storage. Only the first
    // two channels go in and come out, so the input needs at least two.
    juce::AudioBuffer<float> render(const juce::AudioBuffer<float>& input)
    {
        const auto blockSize = GetParam().blockSize;
        juce::AudioBuffer<float> output(2, input.getNumSamples());
        juce::AudioBuffer<float> block(2, blockSize);
        juce::MidiBuffer midi;
        for (int start = 0; start < input.getNumSamples(); start += blockSize)
        {
            const auto length = std::min(blockSize, input.getNumSamples() - start);
            block.setSize(2, length, false, false, true);
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom(channel, 0, input, channel, start, length);
            // Processing is in place: after the call the block holds the output, which is then
            // copied to the same position in the result.
            plugin->processBlock(block, midi);
            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom(channel, start, block, channel, 0, length);
        }
        return output;
    }

    /** One second of silence: every fade and ramp is done, every tail has died away. */
    void runOneSecond()
    {
        // One sample per hertz of the rate gives exactly one second; it is rendered in the case's
        // blocks and the output is discarded.
        juce::AudioBuffer<float> silence(2, static_cast<int>(GetParam().sampleRate));
        silence.clear();
        render(silence);
    }

    // 0.3 s of samples, truncated to an int; at 48000 Hz that is 14400.
    int signalLength() const { return static_cast<int>(0.3 * GetParam().sampleRate); }

    juce::AudioBuffer<float> impulse() const
    {
        juce::AudioBuffer<float> signal(2, signalLength());
        signal.clear();
        // Only sample 0 is non-zero, at 0.9 on channel 0 and 0.6 on channel 1.
        signal.setSample(0, 0, 0.9f);
        signal.setSample(1, 0, 0.6f);
        return signal;
    }

    /** A 100 Hz tone from phase 0: a drum hit's attack is what a fade-in takes away first. */
    juce::AudioBuffer<float> tone() const
    {
        juce::AudioBuffer<float> signal(2, signalLength());
        for (int i = 0; i < signal.getNumSamples(); ++i)
        {
            // Phase is 0 at sample 0, so the first sample is exactly 0; at 48000 Hz one period is
            // 480 samples.
            const auto value = std::sin(juce::MathConstants<double>::twoPi * 100.0 * i / GetParam().sampleRate);
            signal.setSample(0, i, static_cast<float>(0.3 * value));
            signal.setSample(1, i, static_cast<float>(0.2 * value));
        }
        return signal;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

// The order of steps matters. Each signal starts from its own prepareToPlay. The steady reference
// is rendered after a second of silence. The reset and the state restore are applied to the same
// instance afterwards, and another second of silence runs before the restore, so every start is
// measured on an instance that has already played.
TEST_P(HostedStart, EveryStartPlaysTheSteadyStateFromTheFirstSample)
{
    const std::pair<const char*, juce::AudioBuffer<float>> signals[] = {{"impulse", impulse()}, {"tone", tone()}};
    for (const auto& [name, signal] : signals)
    {
        SCOPED_TRACE(name);
        prepare();
        const auto afterPrepare = render(signal);
        runOneSecond();
        const auto steady = render(signal);
        // signalLength() / 30 is 10 ms, for example 480 samples at 48000 Hz. This also keeps
        // largestDifference from dividing by a zero peak.
        ASSERT_GT(steady.getMagnitude(0, 0, signalLength() / 30), 1e-3f) << "the first 10 ms are silent";

        plugin->reset();
        const auto afterReset = render(signal);

        runOneSecond();
        juce::MemoryBlock state;
        plugin->getStateInformation(state);
        // The instance's own state is written straight back into it, so no parameter value
        // changes; only the restore itself is tested.
        plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        const auto afterRestore = render(signal);

        const std::pair<const char*, const juce::AudioBuffer<float>*> starts[] = {
            {"after prepareToPlay", &afterPrepare}, {"after reset", &afterReset}, {"after a restore", &afterRestore}};
        for (const auto& [when, output] : starts)
        {
            const auto difference = largestDifference(*output, steady);
            // The limit is relative to the steady render's peak, so it scales with each output's
            // level.
            EXPECT_LE(difference.relative, 1e-5f)
                << when << ": channel " << difference.channel << ", sample " << difference.sample << ": "
                << output->getSample(difference.channel, difference.sample) << " against "
                << steady.getSample(difference.channel, difference.sample);
        }
    }
}

// 4 outputs × 3 rates × 2 block sizes give 24 cases.
std::vector<StartCase> everyOutputRateAndBlockSize()
{
    std::vector<StartCase> cases;
    for (const auto* output : {"Binaural(HPL)", "Stereo", "Mono", "Binaural(HRTF)"})
        for (const auto rate : {44100.0, 48000.0, 96000.0})
            for (const auto blockSize : {32, 512})
                cases.push_back({output, rate, blockSize});
    return cases;
}

// Googletest names may hold only letters, digits and underscores, so the parentheses are dropped:
// "Binaural(HPL)" at 44100 Hz in blocks of 32 becomes BinauralHPL_44100Hz_32.
INSTANTIATE_TEST_SUITE_P(EveryOutput, HostedStart, ::testing::ValuesIn(everyOutputRateAndBlockSize()),
                         [](const auto& testInfo)
                         {
                             const auto& c = testInfo.param;
                             return juce::String(c.output).removeCharacters("()").toStdString() + "_" +
                                    std::to_string(static_cast<int>(c.sampleRate)) + "Hz_" +
                                    std::to_string(c.blockSize);
                         });

/** The output's RMS per channel for a 1 kHz tone of this amplitude at the given master gain (dB). */
std::vector<float> toneRmsAtGain(float amplitude, const char* gainDecibels, float& peak)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    // Each call uses a fresh instance at a fixed 48 kHz and 512 samples, and sets MasterGain
    // before prepareToPlay.
    auto plugin = vantortest::loadBuiltPlugin(sampleRate, blockSize);
    vantortest::setParameterText(*plugin, "OutputChannelConfig", "Stereo");
    vantortest::setParameterText(*plugin, "MasterGain", gainDecibels);
    plugin->prepareToPlay(sampleRate, blockSize);

    juce::AudioBuffer<float> block(2, blockSize);
    juce::MidiBuffer midi;
    std::vector<double> sums(2);
    // peak is an out-parameter and is reset on every call, so only the latest call's value counts.
    peak = 0.0f;
    for (int b = 0; b < 40; ++b)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // The phase uses the absolute sample index, so the tone runs on unbroken across
            // blocks.
            const auto value = amplitude * std::sin(juce::MathConstants<double>::twoPi * 1000.0 *
                                                    (b * blockSize + i) / sampleRate);
            for (int channel = 0; channel < 2; ++channel)
                block.setSample(channel, i, static_cast<float>(value));
        }
        plugin->processBlock(block, midi);
        // The first 20 blocks are 10240 samples, about 213 ms at 48 kHz; they are processed but
        // not measured.
        if (b < 20) // the gain's first ramps
            continue;
        // The two-argument getMagnitude covers every channel, so this is the peak over both
        // outputs.
        peak = std::max(peak, block.getMagnitude(0, blockSize));
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                sums[static_cast<size_t>(channel)] += juce::square(static_cast<double>(block.getSample(channel, i)));
    }
    plugin->releaseResources();
    // Each RMS is taken over the 20 measured blocks, 10240 samples per channel.
    return {static_cast<float>(std::sqrt(sums[0] / (20 * blockSize))),
            static_cast<float>(std::sqrt(sums[1] / (20 * blockSize)))};
}

TEST(HostedMasterGain, TwelveDecibelsOnTheFaderAreTwelveDecibelsAndTheClipStillHolds)
{
    float peak = 0.0f;
    const auto unity = toneRmsAtGain(0.05f, "0", peak);
    const auto boosted = toneRmsAtGain(0.05f, "12", peak);
    // +12 dB is an RMS ratio of about 3.98, checked to within 0.01 dB on each channel.
    for (size_t channel = 0; channel < 2; ++channel)
        EXPECT_NEAR(20.0f * std::log10(boosted[channel] / unity[channel]), 12.0f, 0.01f) << "channel " << channel;

    // 4.0 boosted by about 3.98 is near 15.9, far above 2.0, so the measured peak must be exactly
    // the clip level. The peaks from the two earlier calls are overwritten here.
    toneRmsAtGain(4.0f, "12", peak);
    EXPECT_EQ(peak, 2.0f) << "a loud signal at +12 dB is held by the output clip";
}

} // namespace
