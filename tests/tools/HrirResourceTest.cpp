// The embedded binaural responses (resources/hrir): the eight corners and the whole set with its
// equaliser are what their generator makes today, byte for byte; the corners' exact file layout, ear
// order, sane samples, and the level heard after the convolution engine has adapted them to a 48 kHz
// processing rate.
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr std::size_t fileSize = 262846;
constexpr int fileRate = 192000;
constexpr int fileFrames = 32768;

struct CornerCase
{
    const char* fileName;
    bool isLeft;
    // Left, right ear: the diffuse-field equalised MIT KEMAR measurement the file was made from.
    double measuredDbAt1kHz[2];
};

const CornerCase corners[] = {
    {"01_FLb.wav", true, {2.98, -4.33}},  {"02_FRb.wav", false, {-4.33, 2.98}},
    {"03_RLb.wav", true, {1.54, -8.19}},  {"04_RRb.wav", false, {-8.19, 1.54}},
    {"05_FLt.wav", true, {0.50, -8.62}},  {"06_FRt.wav", false, {-8.62, 0.50}},
    {"07_RLt.wav", true, {-1.39, -7.13}}, {"08_RRt.wav", false, {-7.13, -1.39}},
};

// The measured set the generator reads (Debian's libmysofa1).
constexpr const char* sofaFile = "/usr/share/libmysofa/MIT_KEMAR_normal_pinna.sofa";

void PrintTo(const CornerCase& corner, std::ostream* out)
{
    *out << corner.fileName;
}

std::string pathOf(const char* fileName)
{
    return std::string(VANTOR_SOURCE_DIR) + "/resources/hrir/" + fileName;
}

std::vector<unsigned char> readBytes(const char* fileName)
{
    std::ifstream in(pathOf(fileName), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t u32At(const std::vector<unsigned char>& b, std::size_t offset)
{
    return std::uint32_t(b[offset]) | std::uint32_t(b[offset + 1]) << 8 | std::uint32_t(b[offset + 2]) << 16 |
           std::uint32_t(b[offset + 3]) << 24;
}

std::uint16_t u16At(const std::vector<unsigned char>& b, std::size_t offset)
{
    return std::uint16_t(b[offset] | b[offset + 1] << 8);
}

std::string idAt(const std::vector<unsigned char>& b, std::size_t offset)
{
    return std::string(b.begin() + std::ptrdiff_t(offset), b.begin() + std::ptrdiff_t(offset + 4));
}

/** JUCE's WAV reader, which the renderer reads the responses with. */
std::unique_ptr<juce::AudioFormatReader> openReader(const char* fileName)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(juce::File(pathOf(fileName))));
    if (reader == nullptr)
        throw std::runtime_error(std::string("cannot read ") + fileName);
    return reader;
}

/** Both ears: channel 0 left, channel 1 right. */
juce::AudioBuffer<float> readResponses(const char* fileName)
{
    const auto reader = openReader(fileName);
    juce::AudioBuffer<float> buffer(int(reader->numChannels), int(reader->lengthInSamples));
    reader->read(&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}

double energy(const juce::AudioBuffer<float>& b, int channel)
{
    double sum = 0.0;
    for (auto i = 0; i < b.getNumSamples(); ++i)
        sum += double(b.getSample(channel, i)) * b.getSample(channel, i);
    return sum;
}

/** First sample reaching a tenth of the channel's own peak. */
int onset(const juce::AudioBuffer<float>& b, int channel)
{
    const auto threshold = 0.1f * b.getMagnitude(channel, 0, b.getNumSamples());
    for (auto i = 0; i < b.getNumSamples(); ++i)
        if (std::abs(b.getSample(channel, i)) >= threshold)
            return i;
    return b.getNumSamples();
}

double magnitudeAt(const float* response, int length, double sampleRate, double frequency)
{
    const auto rotation = std::polar(1.0, -2.0 * juce::MathConstants<double>::pi * frequency / sampleRate);
    std::complex<double> phasor = 1.0, sum = 0.0;
    for (auto n = 0; n < length; ++n)
    {
        sum += double(response[n]) * phasor;
        phasor *= rotation;
    }
    return std::abs(sum);
}

/** One ear's response as heard at the processing rate: the impulse response of a convolution
    engine set up like the binaural renderer's, given the response at its own rate. */
std::vector<float> renderedImpulseResponse(const juce::AudioBuffer<float>& responses, int ear,
                                           double processingRate)
{
    constexpr int blockSize = 512;
    juce::dsp::Convolution engine{juce::dsp::Convolution::NonUniform{1024}};
    engine.prepare({processingRate, blockSize, 1});

    juce::AudioBuffer<float> ir(1, responses.getNumSamples());
    ir.copyFrom(0, 0, responses, ear, 0, responses.getNumSamples());
    engine.loadImpulseResponse(std::move(ir), fileRate, juce::dsp::Convolution::Stereo::no,
                               juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);

    const auto expectedLength = int(std::lround(fileFrames * processingRate / fileRate));
    juce::AudioBuffer<float> block(1, blockSize);
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (engine.getCurrentIRSize() != expectedLength && juce::Time::getMillisecondCounter() < deadline)
    {
        block.clear();
        juce::dsp::AudioBlock<float> audio(block);
        engine.process(juce::dsp::ProcessContextReplacing<float>(audio));
        juce::Thread::sleep(1);
    }
    if (engine.getCurrentIRSize() != expectedLength)
        throw std::runtime_error("the convolution engine did not take the response");
    engine.reset();

    std::vector<float> output;
    for (auto start = 0; start < expectedLength + blockSize; start += blockSize)
    {
        block.clear();
        if (start == 0)
            block.setSample(0, 0, 1.0f);
        juce::dsp::AudioBlock<float> audio(block);
        engine.process(juce::dsp::ProcessContextReplacing<float>(audio));
        output.insert(output.end(), block.getReadPointer(0), block.getReadPointer(0) + blockSize);
    }
    return output;
}

class HrirResource : public ::testing::TestWithParam<CornerCase>
{
};

// A change to the generator or its data that is not followed by regenerating the files fails here.
TEST(HrirResources, AreWhatTheGeneratorMakesToday)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("vantor-hrir", "", false);
    ASSERT_TRUE(folder.createDirectory());

    juce::ChildProcess generator;
    ASSERT_TRUE(
        generator.start(juce::StringArray{VANTOR_HRIR_GENERATOR, sofaFile, folder.getFullPathName()}));
    const auto log = generator.readAllProcessOutput();
    generator.waitForProcessToFinish(-1);
    EXPECT_EQ(generator.getExitCode(), 0u) << log;

    std::vector<const char*> fileNames{"full-set-responses.wav", "full-set-directions.csv",
                                       "diffuse-field-equaliser.wav"};
    for (const auto& corner : corners)
        fileNames.push_back(corner.fileName);
    for (const auto* fileName : fileNames)
    {
        juce::MemoryBlock made;
        EXPECT_TRUE(folder.getChildFile(fileName).loadFileAsData(made)) << fileName;
        const auto committed = readBytes(fileName);
        EXPECT_TRUE(
            made.getSize() == committed.size() &&
            std::equal(committed.begin(), committed.end(), static_cast<const unsigned char*>(made.getData())))
            << fileName << " differs from the generator's output: run vantor-hrir-generator";
    }
    folder.deleteRecursively();
}

TEST_P(HrirResource, HasTheChunkLayoutInOrder)
{
    const auto b = readBytes(GetParam().fileName);
    ASSERT_EQ(b.size(), fileSize);

    EXPECT_EQ(idAt(b, 0), "RIFF");
    EXPECT_EQ(u32At(b, 4), fileSize - 8);
    EXPECT_EQ(idAt(b, 8), "WAVE");

    struct Chunk
    {
        const char* id;
        std::size_t offset;
        std::uint32_t size;
    };
    for (const auto& chunk : {Chunk{"JUNK", 12, 28}, Chunk{"fmt ", 48, 16}, Chunk{"fact", 72, 4},
                              Chunk{"bext", 84, 602}, Chunk{"data", 694, 262144}})
    {
        EXPECT_EQ(idAt(b, chunk.offset), chunk.id) << "at " << chunk.offset;
        EXPECT_EQ(u32At(b, chunk.offset + 4), chunk.size) << chunk.id;
    }
    const std::string description(reinterpret_cast<const char*>(&b[84 + 8]));
    EXPECT_NE(description.find("KEMAR"), std::string::npos) << "bext names the data set";
}

TEST_P(HrirResource, DescribesStereoFloatAt192kHz)
{
    const auto b = readBytes(GetParam().fileName);
    ASSERT_EQ(b.size(), fileSize);

    constexpr std::size_t fmt = 48 + 8;
    EXPECT_EQ(u16At(b, fmt), 3);            // IEEE float
    EXPECT_EQ(u16At(b, fmt + 2), 2);        // channels
    EXPECT_EQ(u32At(b, fmt + 4), 192000u);  // sample rate
    EXPECT_EQ(u32At(b, fmt + 8), 1536000u); // byte rate
    EXPECT_EQ(u16At(b, fmt + 12), 8);       // block align
    EXPECT_EQ(u16At(b, fmt + 14), 32);      // bits per sample
    EXPECT_EQ(u32At(b, 72 + 8), 32768u);    // fact: frames

    const auto reader = openReader(GetParam().fileName);
    EXPECT_EQ(reader->sampleRate, fileRate);
    EXPECT_EQ(reader->numChannels, 2u);
    EXPECT_EQ(reader->lengthInSamples, fileFrames);
    EXPECT_EQ(reader->bitsPerSample, 32u);
    EXPECT_TRUE(reader->usesFloatingPointData);
}

TEST_P(HrirResource, SamplesAreFiniteAndBelowFullScale)
{
    const auto responses = readResponses(GetParam().fileName);
    for (auto ear = 0; ear < responses.getNumChannels(); ++ear)
    {
        for (auto i = 0; i < responses.getNumSamples(); ++i)
            ASSERT_TRUE(std::isfinite(responses.getSample(ear, i))) << "ear " << ear << " sample " << i;
        EXPECT_LT(responses.getMagnitude(ear, 0, responses.getNumSamples()), 1.0f) << "ear " << ear;
        EXPECT_GT(responses.getMagnitude(ear, 0, responses.getNumSamples()), 0.01f) << "ear " << ear;
    }
}

TEST_P(HrirResource, EarOnTheCornersSideIsLouderAndReachedFirst)
{
    const auto responses = readResponses(GetParam().fileName);
    const auto sideEar = GetParam().isLeft ? 0 : 1;
    const auto otherEar = 1 - sideEar;

    EXPECT_GT(energy(responses, sideEar), 2.0 * energy(responses, otherEar));
    // A corner 45 degrees off the median plane: well over 0.15 ms of interaural delay.
    EXPECT_LT(onset(responses, sideEar) + 30, onset(responses, otherEar));
}

// The engine resamples the response and scales it by the rate ratio: what is heard at 48 kHz has the
// level of the measurement at 1 kHz and the stored response's magnitude everywhere in the band.
TEST_P(HrirResource, KeepsTheMeasuredLevelWhenRenderedAt48kHz)
{
    constexpr double processingRate = 48000.0;
    const auto responses = readResponses(GetParam().fileName);

    for (auto ear = 0; ear < 2; ++ear)
    {
        const auto rendered = renderedImpulseResponse(responses, ear, processingRate);
        const auto heardAt1kHz = magnitudeAt(rendered.data(), int(rendered.size()), processingRate, 1000.0);
        EXPECT_NEAR(20.0 * std::log10(heardAt1kHz), GetParam().measuredDbAt1kHz[ear], 0.5) << "ear " << ear;

        for (auto step = 0; step <= 76; ++step) // 200 Hz to 16 kHz, twelve steps per octave
        {
            const auto f = 200.0 * std::pow(16000.0 / 200.0, step / 76.0);
            const auto heard = magnitudeAt(rendered.data(), int(rendered.size()), processingRate, f);
            const auto stored = magnitudeAt(responses.getReadPointer(ear), fileFrames, fileRate, f);
            EXPECT_NEAR(20.0 * std::log10(heard / stored), 0.0, 1.0) << "ear " << ear << " at " << f << " Hz";
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<CornerCase>& testCase)
{
    return std::string(testCase.param.fileName).substr(0, 6);
}

INSTANTIATE_TEST_SUITE_P(AllCorners, HrirResource, ::testing::ValuesIn(corners), caseName);

} // namespace
