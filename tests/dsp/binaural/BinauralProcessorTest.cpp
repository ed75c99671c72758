// The headphone renderer: each cube channel heard through its corner's two embedded responses, the sum
// per ear against a direct convolution at every rate and block size, tails and reset, no heap use while
// processing, and silence when a response is damaged.
#include "dsp/binaural/BinauralProcessor.h"
#include "dsp/hrtf/BinauralResponses.h"
#include "shared/threading/MemoryAllocationDetector.h"
#include "support/DebugLogCapture.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using brisel::BinauralProcessor;

// Eight cube channels go in. The stored responses are at 192 kHz. The prepared block size is both
// what prepareToPlay is told and render's default host block.
constexpr int numCubeChannels = BinauralProcessor::numCubeChannels;
constexpr int fileRate = 192000;
constexpr int preparedBlockSize = 512;

// Host blocks shorter and longer than the prepared size.
const std::vector<int> unevenBlocks = {512, 37, 1300, 200};

// A cube corner: its input channel, the file holding its two ear responses, and whether it lies on
// the left, which decides which ear must come out louder and earlier.
struct Corner
{
    int channel;
    const char* fileName;
    bool isLeft;
};

// Channel k uses file number k + 1, and left and right alternate, so even channels are the left
// corners.
const Corner corners[] = {{0, "01_FLb.wav", true},  {1, "02_FRb.wav", false}, {2, "03_RLb.wav", true},
                          {3, "04_RRb.wav", false}, {4, "05_FLt.wav", true},  {5, "06_FRt.wav", false},
                          {6, "07_RLt.wav", true},  {7, "08_RRt.wav", false}};

// Lets gtest print a parameter by its file name instead of its raw bytes.
void PrintTo(const Corner& corner, std::ostream* out)
{
    *out << corner.fileName;
}

juce::File storedFile(const char* fileName)
{
    return juce::File(VANTOR_SOURCE_DIR).getChildFile("resources/hrir").getChildFile(fileName);
}

/** Both ears as stored in the repository: channel 0 left, 1 right, at 192 kHz. */
juce::AudioBuffer<float> readStoredResponses(const char* fileName)
{
    // A fresh format manager with the basic formats decodes the WAV file. A file it cannot open
    // throws rather than yielding an empty buffer.
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(storedFile(fileName)));
    if (reader == nullptr)
        throw std::runtime_error(std::string("cannot read ") + fileName);
    juce::AudioBuffer<float> responses(2, int(reader->lengthInSamples));
    // Both reader channels are read, so the buffer holds left then right over the file's full
    // length.
    reader->read(&responses, 0, responses.getNumSamples(), 0, true, true);
    return responses;
}

// The channel configuration, eight inputs and two outputs, is set before prepareToPlay. Passing a
// table other than the embedded one lets the damage tests feed a modified response.
std::unique_ptr<BinauralProcessor>
makePrepared(double sampleRate, const BinauralProcessor::ResponseTable& table = BinauralProcessor::irbinaries)
{
    auto processor = std::make_unique<BinauralProcessor>(table);
    processor->setPlayConfigDetails(numCubeChannels, 2, sampleRate, preparedBlockSize);
    processor->prepareToPlay(sampleRate, preparedBlockSize);
    return processor;
}

struct Impulse
{
    int channel;
    int at;
    float gain;
};

// A silent eight-channel buffer with single samples set. An empty list gives pure silence, which
// the tail test uses.
juce::AudioBuffer<float> impulses(int length, const std::vector<Impulse>& list)
{
    juce::AudioBuffer<float> input(numCubeChannels, length);
    input.clear();
    for (const auto& impulse : list)
        input.setSample(impulse.channel, impulse.at, impulse.gain);
    return input;
}

// The fixed seed makes every call return the same noise, with samples in [-0.5, 0.5).
juce::AudioBuffer<float> noise(int length)
{
    juce::Random random(7);
    juce::AudioBuffer<float> input(numCubeChannels, length);
    for (int channel = 0; channel < numCubeChannels; ++channel)
        for (int i = 0; i < length; ++i)
            input.setSample(channel, i, random.nextFloat() - 0.5f);
    return input;
}

/** Runs the input through in host blocks of the given lengths, repeated; returns the two ear channels. */
juce::AudioBuffer<float> render(BinauralProcessor& processor, const juce::AudioBuffer<float>& input,
                                const std::vector<int>& blockLengths = {preparedBlockSize})
{
    juce::AudioBuffer<float> output(2, input.getNumSamples());
    juce::MidiBuffer midi;
    std::size_t next = 0;
    // Block lengths are cycled and the last block is cut to what remains: 1300 samples with
    // unevenBlocks run as 512, 37 and 751. Each block is a fresh eight-channel copy of the input.
    // The processor writes the ears into its first two channels, which are copied back at the same
    // offset.
    for (int start = 0; start < input.getNumSamples();)
    {
        const auto length =
            std::min(blockLengths[next++ % blockLengths.size()], input.getNumSamples() - start);
        juce::AudioBuffer<float> block(numCubeChannels, length);
        for (int channel = 0; channel < numCubeChannels; ++channel)
            block.copyFrom(channel, 0, input, channel, start, length);
        processor.processBlock(block, midi);
        for (int ear = 0; ear < 2; ++ear)
            output.copyFrom(ear, start, block, ear, 0, length);
        start += length;
    }
    return output;
}

/** Largest magnitude on either ear; infinite when a sample is not a number. */
float peak(const juce::AudioBuffer<float>& output, int from, int to)
{
    // Once a sample is not finite the result becomes infinity, and std::max keeps it there for the
    // rest of the scan, so one bad sample is never hidden by later ones.
    auto largest = 0.0f;
    for (int ear = 0; ear < 2; ++ear)
        for (int i = from; i < to; ++i)
        {
            const auto magnitude = std::abs(output.getSample(ear, i));
            largest = std::isfinite(magnitude) ? std::max(largest, magnitude) : INFINITY;
        }
    return largest;
}

double energy(const juce::AudioBuffer<float>& b, int channel)
{
    double sum = 0.0;
    for (int i = 0; i < b.getNumSamples(); ++i)
        sum += double(b.getSample(channel, i)) * b.getSample(channel, i);
    return sum;
}

/** First sample reaching a tenth of the channel's own peak. */
int onset(const juce::AudioBuffer<float>& b, int channel)
{
    // Tying the threshold to the channel's own peak makes the onset independent of level, so a
    // quiet ear can be compared with a loud one.
    const auto threshold = 0.1f * b.getMagnitude(channel, 0, b.getNumSamples());
    for (int i = 0; i < b.getNumSamples(); ++i)
        if (std::abs(b.getSample(channel, i)) >= threshold)
            return i;
    return b.getNumSamples();
}

// A single-bin DFT: each sample is weighted by a phasor turned by −2πf/rate per step, so buffers
// at different rates can be compared at the same frequency.
double magnitudeAt(const juce::AudioBuffer<float>& b, int channel, double sampleRate, double frequency)
{
    const auto rotation = std::polar(1.0, -2.0 * juce::MathConstants<double>::pi * frequency / sampleRate);
    std::complex<double> phasor = 1.0, sum = 0.0;
    for (int i = 0; i < b.getNumSamples(); ++i)
    {
        sum += double(b.getSample(channel, i)) * phasor;
        phasor *= rotation;
    }
    return std::abs(sum);
}

void expectSamplesNear(const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    // Only the expected length is compared, so the actual buffer may be longer. ASSERT stops at
    // the first mismatch instead of reporting thousands.
    for (int ear = 0; ear < 2; ++ear)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_NEAR(actual.getSample(ear, i), expected.getSample(ear, i), 2e-6f)
                << (ear == 0 ? "left" : "right") << " ear, sample " << i;
}

TEST(BinauralResponseTable, HoldsTheStoredFilesInCubeOrder)
{
    // The embedded table must hold the repository's files byte for byte, in cube channel order.
    for (const auto& corner : corners)
    {
        const auto& entry = BinauralProcessor::irbinaries[std::size_t(corner.channel)];
        juce::MemoryBlock stored;
        ASSERT_TRUE(storedFile(corner.fileName).loadFileAsData(stored));
        ASSERT_EQ(entry.size, stored.getSize()) << corner.fileName;
        EXPECT_EQ(std::memcmp(entry.data, stored.getData(), entry.size), 0) << corner.fileName;
    }
    // An unknown name and a null name both give an empty resource.
    EXPECT_TRUE(brisel::getEmbeddedResource("09_XXx.wav").isEmpty());
    EXPECT_TRUE(brisel::getEmbeddedResource(nullptr).isEmpty());
}

TEST(BinauralProcessor, IsAZeroLatencyNodeFromEightChannelsToTwo)
{
    const auto processor = makePrepared(48000.0);
    EXPECT_EQ(processor->getName(), "BinauralProcessor");
    EXPECT_EQ(processor->getLatencySamples(), 0);

    struct BusCase
    {
        int inputs, outputs;
        bool supported;
    };
    // Only eight inputs with two outputs is accepted. Two inputs, one output and eight outputs are
    // each refused.
    for (const auto& bus :
         {BusCase{8, 2, true}, BusCase{2, 2, false}, BusCase{8, 1, false}, BusCase{8, 8, false}})
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(juce::AudioChannelSet::discreteChannels(bus.inputs));
        layout.outputBuses.add(juce::AudioChannelSet::discreteChannels(bus.outputs));
        EXPECT_EQ(processor->isBusesLayoutSupported(layout), bus.supported)
            << bus.inputs << " in, " << bus.outputs << " out";
    }
}

class BinauralCorner : public ::testing::TestWithParam<Corner>
{
};

// At the responses' own rate the engines do not resample: the output is the stored response, from the
// very first block after prepareToPlay and whatever the host's block lengths.
TEST_P(BinauralCorner, At192kHzAnImpulseYieldsTheStoredResponses)
{
    const auto processor = makePrepared(fileRate);
    const auto stored = readStoredResponses(GetParam().fileName);
    // 4096 samples past the response leave room to show that nothing follows it.
    const auto length = stored.getNumSamples() + 4096;

    const auto output = render(*processor, impulses(length, {{GetParam().channel, 0, 1.0f}}), unevenBlocks);

    expectSamplesNear(output, stored);
    EXPECT_LT(peak(output, stored.getNumSamples(), length), 2e-6f) << "nothing after the response";
}

// At 48 kHz the engines resample the responses: the level of the stored response survives, and the
// ear on the corner's side is louder and reached first.
TEST_P(BinauralCorner, At48kHzKeepsTheStoredLevelAndTheCornersSide)
{
    constexpr double rate = 48000.0;
    const auto processor = makePrepared(rate);
    const auto stored = readStoredResponses(GetParam().fileName);

    // At 48 kHz a response is a quarter of its 192 kHz length. 2048 more samples keep the
    // resampled tail inside the rendered buffer.
    const auto output =
        render(*processor, impulses(stored.getNumSamples() / 4 + 2048, {{GetParam().channel, 0, 1.0f}}));

    // Each ear's level at five frequencies, each buffer measured at its own rate, must stay within
    // 1 dB of the stored response.
    for (int ear = 0; ear < 2; ++ear)
        for (const auto frequency : {500.0, 1000.0, 2000.0, 4000.0, 8000.0})
            EXPECT_NEAR(20.0 * std::log10(magnitudeAt(output, ear, rate, frequency) /
                                          magnitudeAt(stored, ear, fileRate, frequency)),
                        0.0, 1.0)
                << (ear == 0 ? "left" : "right") << " ear at " << frequency << " Hz";

    const auto sideEar = GetParam().isLeft ? 0 : 1;
    const auto otherEar = 1 - sideEar;
    // More than twice the energy is about 3 dB more on the corner's side. 8 samples at 48 kHz are
    // 0.167 ms, the delay the message names.
    EXPECT_GT(energy(output, sideEar), 2.0 * energy(output, otherEar));
    EXPECT_LE(onset(output, sideEar) + 8, onset(output, otherEar)) << "over 0.16 ms of interaural delay";
}

std::string cornerName(const ::testing::TestParamInfo<Corner>& info)
{
    // The first six characters of the file name, such as 01_FLb, name each instance.
    return std::string(info.param.fileName).substr(0, 6);
}

INSTANTIATE_TEST_SUITE_P(AllCorners, BinauralCorner, ::testing::ValuesIn(corners), cornerName);

TEST(BinauralProcessor, EachEarIsTheUnscaledSumOverTheEightCorners)
{
    // Negative gains check that the sign survives, and 2.0 that nothing normalises the sum. Delays
    // up to 2049 make the responses overlap across many uneven blocks, and the expected buffer is
    // responseLength + 2049 long to hold the latest one.
    const float gains[numCubeChannels] = {1.0f, -0.5f, 0.25f, 2.0f, -1.0f, 0.75f, 1.5f, -0.25f};
    const int delays[numCubeChannels] = {0, 100, 517, 1000, 1500, 3, 2049, 700};

    std::vector<Impulse> input;
    juce::AudioBuffer<float> expected(2, BinauralProcessor::responseLength + 2049);
    expected.clear();
    for (const auto& corner : corners)
    {
        const auto k = std::size_t(corner.channel);
        input.push_back({corner.channel, delays[k], gains[k]});
        // The expected ears are the superposition of the corners' stored responses, each shifted
        // and scaled like its impulse.
        const auto stored = readStoredResponses(corner.fileName);
        for (int ear = 0; ear < 2; ++ear)
            expected.addFrom(ear, delays[k], stored, ear, 0, stored.getNumSamples(), gains[k]);
    }

    const auto processor = makePrepared(fileRate);
    const auto output = render(*processor, impulses(expected.getNumSamples(), input), unevenBlocks);

    expectSamplesNear(output, expected);
}

/** Each ear as sum over k of h(k, ear) * x(k), directly and in double precision, from the full
    responses: the renderer's own partitioning, trimming and transforms play no part in it. */
juce::AudioBuffer<float> directConvolution(const juce::AudioBuffer<float>& input,
                                           const std::vector<std::vector<float>>& responses)
{
    const auto length = input.getNumSamples();
    juce::AudioBuffer<float> output(2, length);
    for (int ear = 0; ear < 2; ++ear)
    {
        std::vector<double> sum(std::size_t(length), 0.0);
        for (int k = 0; k < numCubeChannels; ++k)
        {
            // Responses come interleaved per channel: left at 2k and right at 2k + 1.
            const auto& h = responses[std::size_t(2 * k + ear)];
            // Trailing zeros add nothing; leaving them out only saves time.
            auto taps = int(h.size());
            while (taps > 0 && h[std::size_t(taps - 1)] == 0.0f)
                --taps;
            const auto* x = input.getReadPointer(k);
            for (int n = 0; n < length; ++n)
            {
                // Zero input samples are skipped, which keeps the impulse signal cheap. The sum is
                // cut at the input's length, as render's output is.
                if (x[n] == 0.0f)
                    continue;
                const auto last = std::min(taps, length - n);
                for (int t = 0; t < last; ++t)
                    sum[std::size_t(n + t)] += double(x[n]) * double(h[std::size_t(t)]);
            }
        }
        for (int n = 0; n < length; ++n)
            output.setSample(ear, n, float(sum[std::size_t(n)]));
    }
    return output;
}

/** A mono noise source gliding over the cube: every corner's gain changes all the time. */
juce::AudioBuffer<float> movingSource(int length)
{
    juce::Random random(11);
    juce::AudioBuffer<float> input(numCubeChannels, length);
    for (int i = 0; i < length; ++i)
    {
        // Every channel gets the same noise sample scaled by 0.5 + 0.5·sin(phase + 0.785k). That
        // gain lies in [0, 1], makes one full cycle over the buffer and is offset by 0.785 rad
        // from channel to channel.
        const auto sample = random.nextFloat() - 0.5f;
        const auto phase = juce::MathConstants<float>::twoPi * float(i) / float(length);
        for (int k = 0; k < numCubeChannels; ++k)
            input.setSample(k, i, sample * (0.5f + 0.5f * std::sin(phase + 0.785f * float(k))));
    }
    return input;
}

struct EqualityCase
{
    double sampleRate;
    int maximumBlockSize;
    std::vector<int> blockLengths;
};

// For example 44100Hz_Blocks_1, or the rate followed by every length of the uneven pattern.
std::string equalityName(const ::testing::TestParamInfo<EqualityCase>& info)
{
    auto name = std::to_string(int(info.param.sampleRate)) + "Hz_Blocks";
    for (const auto length : info.param.blockLengths)
        name += "_" + std::to_string(length);
    return name;
}

class BinauralEquality : public ::testing::TestWithParam<EqualityCase>
{
};

struct EqualitySignal
{
    const char* name;
    juce::AudioBuffer<float> input;
};

const std::vector<EqualitySignal>& equalitySignals()
{
    constexpr int length = 9000;
    // Built once and shared by every case: 9000 samples each, with impulses at 3 + 977k (the last
    // at 6842) and gains alternating between 1 and −0.5.
    static const auto signals = []
    {
        std::vector<Impulse> spread;
        for (int k = 0; k < numCubeChannels; ++k)
            spread.push_back({k, 3 + 977 * k, k % 2 == 0 ? 1.0f : -0.5f});
        return std::vector<EqualitySignal>{
            {"impulses", impulses(length, spread)}, {"noise", noise(length)}, {"moving source", movingSource(length)}};
    }();
    return signals;
}

/** The direct convolutions of equalitySignals(), computed once per rate. */
const std::vector<juce::AudioBuffer<float>>& expectedOutputs(double sampleRate)
{
    // Cached per rate because the double-precision direct convolution is slow. An empty entry
    // means not yet computed.
    static std::map<double, std::vector<juce::AudioBuffer<float>>> byRate;
    auto& outputs = byRate[sampleRate];
    if (outputs.empty())
    {
        // The expected outputs use the embedded responses as read for the requested rate, so
        // resampling is left out of the comparison and only the rendering is compared. An
        // unreadable table throws.
        const auto responses = brisel::binauralresponses::read(BinauralProcessor::irbinaries, sampleRate);
        if (!responses)
            throw std::runtime_error("the embedded responses cannot be read");
        for (const auto& signal : equalitySignals())
            outputs.push_back(directConvolution(signal.input, *responses));
    }
    return outputs;
}

// Impulses on every cube channel, noise on all of them and a moving source, rendered in the given host
// blocks, match the direct convolution of the same adapted responses from the first sample on.
TEST_P(BinauralEquality, MatchesTheDirectConvolutionOfTheAdaptedResponses)
{
    const auto& param = GetParam();
    const auto& expected = expectedOutputs(param.sampleRate);

    for (std::size_t s = 0; s < equalitySignals().size(); ++s)
    {
        const auto& signal = equalitySignals()[s];
        // A fresh processor per signal, so no tail of the previous signal leaks into the next.
        auto processor = std::make_unique<BinauralProcessor>();
        processor->setPlayConfigDetails(numCubeChannels, 2, param.sampleRate, param.maximumBlockSize);
        processor->prepareToPlay(param.sampleRate, param.maximumBlockSize);
        EXPECT_EQ(processor->getLatencySamples(), 0);

        const auto output = render(*processor, signal.input, param.blockLengths);

        const auto length = signal.input.getNumSamples();
        // The tolerance is relative, 1e-5 of the expected peak, so it scales with each signal's
        // level.
        const auto tolerance = 1.0e-5f * peak(expected[s], 0, length);
        auto largestDifference = 0.0f;
        for (int ear = 0; ear < 2; ++ear)
            for (int i = 0; i < length; ++i)
                largestDifference = std::max(largestDifference,
                                             std::abs(output.getSample(ear, i) - expected[s].getSample(ear, i)));
        EXPECT_LE(largestDifference, tolerance) << signal.name;
    }
}

// Four rates, each with five steady block sizes (the maximum equal to the block) and one uneven
// pattern under a maximum of 4096: 24 cases in all.
std::vector<EqualityCase> equalityCases()
{
    std::vector<EqualityCase> cases;
    for (const auto rate : {44100.0, 48000.0, 96000.0, 192000.0})
    {
        for (const auto block : {1, 17, 64, 512, 4096})
            cases.push_back({rate, block, {block}});
        cases.push_back({rate, 4096, {512, 1, 4096, 17, 64, 333, 2048}});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryRateAndBlockSize, BinauralEquality, ::testing::ValuesIn(equalityCases()),
                         equalityName);

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

struct TailCase
{
    const char* name;
    std::function<void(BinauralProcessor&)> afterNoise;
    bool tailRings;
};

void PrintTo(const TailCase& tail, std::ostream* out)
{
    *out << tail.name;
}

class BinauralTail : public ::testing::TestWithParam<TailCase>
{
};

// Noise, then silence: the tails ring on for the length of the responses unless reset cuts them, and
// silence follows in every case.
TEST_P(BinauralTail, SilenceFollowsTheResponsesOrTheReset)
{
    constexpr double rate = 48000.0;
    // A response lasts a quarter of responseLength at 48 kHz, which is how long the tails can
    // ring.
    constexpr int tailLength = BinauralProcessor::responseLength / 4; // at 48 kHz
    const auto processor = makePrepared(rate);

    ASSERT_GT(peak(render(*processor, noise(4096)), 0, 4096), 0.1f);
    GetParam().afterNoise(*processor);
    // Silence lasting the tail plus eight prepared blocks.
    const auto after = render(*processor, impulses(tailLength + 8 * preparedBlockSize, {}));

    // Tails that ring show within the first block. A cut must leave the whole tail length silent.
    if (GetParam().tailRings)
        EXPECT_GT(peak(after, 0, preparedBlockSize), 0.01f);
    else
        EXPECT_EQ(peak(after, 0, tailLength), 0.0f);
    // Past the tail and four blocks of margin, every case must be silent.
    EXPECT_EQ(peak(after, tailLength + 4 * preparedBlockSize, after.getNumSamples()), 0.0f);
}

// releaseResources must cut the tails just as reset does.
const TailCase tailCases[] = {
    {"NothingCutsTheTails", [](BinauralProcessor&) {}, true},
    {"Reset", [](BinauralProcessor& p) { p.reset(); }, false},
    {"ReleaseResources", [](BinauralProcessor& p) { p.releaseResources(); }, false},
};

INSTANTIATE_TEST_SUITE_P(AfterNoise, BinauralTail, ::testing::ValuesIn(tailCases), caseName<TailCase>);

// The allocation detector is given a plain function, which counts heap uses in this thread_local
// counter.
thread_local int heapUses = 0;
void countHeapUse()
{
    ++heapUses;
}

// The responses are active from the first block after prepareToPlay (the 192 kHz cases show it), so no
// engine swap is pending: the blocks watched here are every block the renderer will ever run.
TEST(BinauralProcessor, ProcessingAndResetNeverUseTheHeap)
{
    const auto processor = makePrepared(48000.0);
    auto input = noise(1300);
    juce::MidiBuffer midi;
    std::vector<juce::AudioBuffer<float>> blocks; // views into input, built before watching
    for (const auto length : unevenBlocks)
        blocks.emplace_back(input.getArrayOfWritePointers(), numCubeChannels, length);

    heapUses = 0;
    {
        brisel::ScopedMemoryAllocationDetector detector(countHeapUse);
        // 200 calls cycle through the four block lengths, with a reset at call 100, so both
        // processing and reset run while watched.
        for (int i = 0; i < 200; ++i)
        {
            processor->processBlock(blocks[std::size_t(i) % blocks.size()], midi);
            if (i == 100)
                processor->reset();
        }
    }
    EXPECT_EQ(heapUses, 0);
}

// isReadable is false unless set, and only the intact copy sets it, so every other damage must
// silence the output.
struct Damage
{
    const char* name;
    std::function<void(std::vector<char>&)> apply;
    bool isReadable = false;
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

// Writes the low numBytes bytes of value, lowest byte first, as WAV header fields are stored.
void putLittleEndian(std::vector<char>& bytes, std::size_t offset, std::uint32_t value, int numBytes)
{
    for (int i = 0; i < numBytes; ++i)
        bytes[offset + std::size_t(i)] = char((value >> (8 * i)) & 0xff);
}

// Offsets in the stored files: the fmt chunk's fields from 56, the samples from 702.
const Damage damages[] = {
    {"Intact", [](std::vector<char>&) {}, true},
    {"Missing", [](std::vector<char>& b) { b.clear(); }},
    {"NotAWaveFile", [](std::vector<char>& b) { std::fill(b.begin(), b.begin() + 12, 'x'); }},
    {"Truncated", [](std::vector<char>& b) { b.resize(60); }},
    {"OneChannel",
     [](std::vector<char>& b)
     {
         // Besides the channel count, the byte rate and block align are changed to match 4 bytes
         // per frame (192000 × 4 = 768000), so only the channel count disagrees with the data.
         putLittleEndian(b, 58, 1, 2);      // channels
         putLittleEndian(b, 64, 768000, 4); // byte rate
         putLittleEndian(b, 68, 4, 2);      // block align
     }},
    {"RateOf1Hz", [](std::vector<char>& b) { putLittleEndian(b, 60, 1, 4); }},
    {"NotANumber", [](std::vector<char>& b) { putLittleEndian(b, 702 + 8 * 100, 0x7fc00000, 4); }},
};

class BinauralDamagedResponse : public ::testing::TestWithParam<Damage>
{
};

// A response that cannot be read leaves the renderer silent and says so in the debug log.
TEST_P(BinauralDamagedResponse, SilencesTheOutputAndLogsTheFile)
{
    // Channel 5 is corners[5], 06_FRt.wav, the name the log must contain.
    constexpr int damagedChannel = 5;
    const auto& original = BinauralProcessor::irbinaries[damagedChannel];
    // The damage goes into a copy, leaving the embedded bytes untouched for the other tests.
    std::vector<char> copy(static_cast<const char*>(original.data),
                           static_cast<const char*>(original.data) + original.size);
    GetParam().apply(copy);

    auto table = BinauralProcessor::irbinaries;
    // An emptied copy becomes a default resource, so Missing is an absent entry rather than a
    // pointer to zero bytes.
    table[damagedChannel] =
        copy.empty() ? brisel::EmbeddedResource{} : brisel::EmbeddedResource{copy.data(), copy.size()};

    // The log is captured across both preparing and rendering.
    vantortest::DebugLogCapture log;
    const auto processor = makePrepared(48000.0, table);
    const auto output = render(*processor, noise(4096));

    // Intact gives sound and an empty log. Every other damage gives silence on both ears, not only
    // at the damaged corner, and a log naming the file.
    if (GetParam().isReadable)
    {
        EXPECT_GT(peak(output, 0, output.getNumSamples()), 0.1f);
        EXPECT_EQ(log.text(), "");
    }
    else
    {
        EXPECT_EQ(peak(output, 0, output.getNumSamples()), 0.0f);
        EXPECT_NE(log.text().find("06_FRt.wav"), std::string::npos) << log.text();
    }
}

INSTANTIATE_TEST_SUITE_P(OneResponse, BinauralDamagedResponse, ::testing::ValuesIn(damages),
                         caseName<Damage>);

} // namespace
