// The command-line renderer run as a child process, as a user runs it: every failure exits non-zero
// with a clear message and leaves no file behind; a render keeps the input's length and rate, writes the
// channels of the chosen output layout and applies values in the parameters' own units; --hrtf renders
// with a listener's own set; the default run renders the demo orbiting the listener.
#include "support/SofaTestFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Rate of every test input and the rate each render of a file must keep. One second of input is
// 44100 frames.
constexpr double inputRate = 44100.0;

// Result of one run of the tool: its exit status and the text it printed.
struct ToolRun
{
    int exitCode;
    juce::String output;
};

// Runs the tool with these arguments and returns its exit status and printed text.
ToolRun runTool(const juce::StringArray& arguments)
{
    // The tool path comes first, followed by the caller's arguments.
    juce::StringArray command{VANTOR_RENDER_TOOL};
    command.addArray(arguments);
    juce::ChildProcess process;
    // A tool that cannot start reports exit code -1 with a message, so every caller's exit-code
    // check fails with a readable reason.
    if (!process.start(command))
        return {-1, "the tool did not start"};
    const auto output = process.readAllProcessOutput();
    // All output is read first. The wait after that is capped at 60 seconds, and the exit code is
    // taken once it ends.
    process.waitForProcessToFinish(60000);
    return {static_cast<int>(process.getExitCode()), output};
}

struct WavContents
{
    double sampleRate = 0.0;
    juce::AudioBuffer<float> samples;
};

// Reads a WAV file into its sample rate and samples.
WavContents readWav(const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(
        wav.createReaderFor(file.createInputStream().release(), true));
    // An unreadable or missing file gives rate 0 and an empty buffer, so callers' checks on rate,
    // length and channels fail instead of crashing.
    if (reader == nullptr)
        return {};
    WavContents contents{reader->sampleRate,
                         juce::AudioBuffer<float>(static_cast<int>(reader->numChannels),
                                                  static_cast<int>(reader->lengthInSamples))};
    reader->read(&contents.samples, 0, contents.samples.getNumSamples(), 0, true, true);
    return contents;
}

/** One second of a 440 Hz tone with a little noise, the same on every channel. */
void writeTestInput(const juce::File& file, int numChannels)
{
    // One second long: 44100 frames.
    juce::AudioBuffer<float> signal(numChannels, static_cast<int>(inputRate));
    // A fixed seed gives the same noise in every run and in both the mono and stereo inputs.
    juce::Random random(3);
    for (int index = 0; index < signal.getNumSamples(); ++index)
    {
        // The tone peaks at 0.3 and the noise adds at most 0.05, so samples stay within plus or
        // minus 0.35.
        const auto value = 0.3 * std::sin(juce::MathConstants<double>::twoPi * 440.0 * index / inputRate) +
                           0.05 * (random.nextDouble() * 2.0 - 1.0);
        for (int channel = 0; channel < numChannels; ++channel)
            signal.setSample(channel, index, static_cast<float>(value));
    }
    juce::WavAudioFormat wav;
    // Written as 24-bit WAV at the input rate.
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(
        file.createOutputStream().release(), inputRate, static_cast<unsigned int>(numChannels), 24, {}, 0));
    ASSERT_NE(writer, nullptr);
    writer->writeFromAudioSampleBuffer(signal, 0, signal.getNumSamples());
}

// The buffer's float RMS widened to double, so the level ratios below are computed in double.
double rms(const juce::AudioBuffer<float>& samples, int channel, int start, int length)
{
    return static_cast<double>(samples.getRMSLevel(channel, start, length));
}

// gtest builds a new fixture for each test, so each test gets its own fresh temporary folder, and
// TearDown removes it together with everything the tool wrote there.
class RenderTool : public ::testing::Test
{
protected:
    // Creates the folder and four files: mono and stereo tone inputs, a text file with a .wav
    // name, and a plain file that a failure case uses as if it were a folder.
    void SetUp() override
    {
        ASSERT_TRUE(folder.createDirectory());
        writeTestInput(monoInput, 1);
        writeTestInput(stereoInput, 2);
        ASSERT_TRUE(notAudio.replaceWithText("not a sound"));
        ASSERT_TRUE(plainFile.replaceWithText("a file where a folder is expected"));
    }

    void TearDown() override { folder.deleteRecursively(); }

    /** Renders the mono input with these further arguments; the tool's report and what it wrote. */
    std::pair<juce::String, juce::AudioBuffer<float>> renderMono(const juce::StringArray& extra)
    {
        // Uses EXPECT rather than ASSERT, so a failed run still returns. What it returns is then
        // the empty buffer from readWav.
        juce::StringArray arguments{"--in", monoInput.getFullPathName(), "--out", output.getFullPathName()};
        arguments.addArray(extra);
        const auto run = runTool(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return std::make_pair(run.output, readWav(output).samples);
    }

    // A recursive, sorted list of everything in the folder. Comparing two such lists shows whether
    // a run created anything.
    juce::StringArray filesInFolder() const
    {
        juce::StringArray paths;
        for (const auto& file : folder.findChildFiles(juce::File::findFilesAndDirectories, true))
            paths.add(file.getFullPathName());
        // Case-sensitive sort, so two snapshots of the same folder come out in the same order.
        paths.sort(false);
        return paths;
    }

    // getNonexistentChildFile picks a name not yet in use, so leftovers from another run cannot
    // clash with this test.
    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getNonexistentChildFile("vantor-render-test", "", false);
    const juce::File monoInput = folder.getChildFile("mono.wav");
    const juce::File stereoInput = folder.getChildFile("stereo.wav");
    const juce::File notAudio = folder.getChildFile("notes.wav");
    const juce::File plainFile = folder.getChildFile("plain");
    const juce::File output = folder.getChildFile("rendered.wav");
};

struct FailureCase
{
    // Label shown when a case fails.
    const char* what;
    std::vector<std::string> arguments; // IN, NOTAUDIO, MISSING, FOLDER, OUT and UNDERFILE stand for paths
    // Text that the tool's printed output must contain.
    const char* message;
};

TEST_F(RenderTool, FailuresExitNonZeroWithAClearMessageAndLeaveNoFile)
{
    // Each case is one bad input that the tool must reject.
    const FailureCase cases[] = {
        {"missing input", {"--in", "MISSING", "--out", "OUT"}, "does not exist"},
        {"input that is not audio", {"--in", "NOTAUDIO", "--out", "OUT"}, "cannot read audio from"},
        {"input that is a folder", {"--in", "FOLDER", "--out", "OUT"}, "is a directory"},
        {"unknown parameter",
         {"--in", "IN", "--out", "OUT", "--set", "Panner3D_W=1"},
         "unknown parameter \"Panner3D_W\""},
        {"value that is not a number",
         {"--in", "IN", "--out", "OUT", "--set", "Panner3D_X=left"},
         "needs a number"},
        {"value beyond the range",
         {"--in", "IN", "--out", "OUT", "--set", "Panner3D_Z=3.5"},
         "outside the range"},
        {"gain below the range",
         {"--in", "IN", "--out", "OUT", "--set", "MasterGain=-21"},
         "outside the range"},
        {"unknown choice label",
         {"--in", "IN", "--out", "OUT", "--set", "OutputChannelConfig=Quad"},
         "choose one of Mono, Stereo, Binaural(HPL), Binaural(HRTF)"},
        {"circle beyond the scene", {"--in", "IN", "--out", "OUT", "--circle", "3.5,2"}, "leaves the scene"},
        {"output under a plain file", {"--in", "IN", "--out", "UNDERFILE"}, "is a file, not a folder"},
        {"output that is a folder", {"--in", "IN", "--out", "FOLDER"}, "is a directory"},
        {"unknown option", {"--in", "IN", "--out", "OUT", "--gain", "2"}, "unknown option"},
        {"responses that are no SOFA file", {"--in", "IN", "--out", "OUT", "--hrtf", "NOTAUDIO"}, "not a SOFA file"},
        {"missing responses", {"--in", "IN", "--out", "OUT", "--hrtf", "MISSING"}, "does not exist"},
        {"head angle that is not a number",
         {"--in", "IN", "--out", "OUT", "--head-yaw", "left"},
         "--head-yaw needs an angle in degrees"},
        {"head angle without a value", {"--in", "IN", "--out", "OUT", "--head-roll"}, "--head-roll needs a value"},
        {"block of no samples", {"--in", "IN", "--out", "OUT", "--block", "0"}, "--block needs a whole number"},
        {"block of a fraction", {"--in", "IN", "--out", "OUT", "--block", "64.5"}, "--block needs a whole number"},
        {"rate for an input file", {"--in", "IN", "--out", "OUT", "--rate", "96000"}, "--rate sets the demo"},
        {"rate below the range", {"--rate", "100", "--out", "OUT"}, "--rate needs a whole number"},
    };

    // The snapshot is taken after SetUp, so it already holds the input files. Any file a failing
    // run adds shows up as a difference.
    const auto before = filesInFolder();
    for (const auto& failure : cases)
    {
        juce::StringArray arguments;
        for (const auto& argument : failure.arguments)
        {
            const juce::String token(argument);
            // Replaces placeholders with real paths. MISSING names a file that is never created.
            // UNDERFILE puts the output inside the plain file, so its parent exists but is not a
            // folder. Any other token is passed through unchanged.
            arguments.add(token == "IN"          ? monoInput.getFullPathName()
                          : token == "NOTAUDIO"  ? notAudio.getFullPathName()
                          : token == "MISSING"   ? folder.getChildFile("missing.wav").getFullPathName()
                          : token == "FOLDER"    ? folder.getFullPathName()
                          : token == "OUT"       ? output.getFullPathName()
                          : token == "UNDERFILE" ? plainFile.getChildFile("rendered.wav").getFullPathName()
                                                 : token);
        }

        const auto run = runTool(arguments);
        EXPECT_NE(run.exitCode, 0) << failure.what;
        EXPECT_TRUE(run.output.contains(failure.message)) << failure.what << ": " << run.output;
        // The output must not exist even partly written.
        EXPECT_FALSE(output.exists()) << failure.what;
        EXPECT_EQ(filesInFolder(), before) << failure.what << " left a file behind";
    }
}

// One render: the chosen output layout, the input file's channel count, and the channel count the
// written file must have.
struct LayoutCase
{
    const char* outputLayout;
    int inputChannels;
    int expectedChannels;
};

TEST_F(RenderTool, RenderKeepsLengthAndRateAndWritesTheOutputLayoutsChannels)
{
    // Covers going down from stereo to mono, up from mono to stereo, and both inputs into the
    // binaural layouts.
    const LayoutCase cases[] = {
        {"Mono", 2, 1},
        {"Stereo", 1, 2},
        {"Binaural(HPL)", 2, 2},
        {"Binaural(HRTF)", 2, 2},
        {"Binaural(HRTF)", 1, 2},
    };

    for (const auto& layout : cases)
    {
        // Raises the source and adds circling motion, so the render involves movement and not only
        // a fixed position.
        const auto run = runTool(
            {"--in", (layout.inputChannels == 1 ? monoInput : stereoInput).getFullPathName(), "--out",
             output.getFullPathName(), "--set", juce::String("OutputChannelConfig=") + layout.outputLayout,
             "--set", "Panner3D_Z=0.5", "--circle", "1,1"});
        ASSERT_EQ(run.exitCode, 0) << layout.outputLayout << ": " << run.output;
        // The tool's report must echo the chosen layout as "OutputChannelConfig = <label>".
        EXPECT_TRUE(run.output.contains(juce::String("OutputChannelConfig = ") + layout.outputLayout))
            << run.output;

        const auto rendered = readWav(output);
        EXPECT_EQ(rendered.sampleRate, inputRate) << layout.outputLayout;
        EXPECT_EQ(rendered.samples.getNumChannels(), layout.expectedChannels) << layout.outputLayout;
        // Same length as the input: 44100 frames.
        EXPECT_EQ(rendered.samples.getNumSamples(), static_cast<int>(inputRate)) << layout.outputLayout;
        EXPECT_GT(rendered.samples.getMagnitude(0, rendered.samples.getNumSamples()), 0.01f)
            << layout.outputLayout;
        // Deleting the output means the next case cannot pass by reading this case's file.
        ASSERT_TRUE(output.deleteFile());
    }
}

TEST_F(RenderTool, GainIsSetInDecibels)
{
    // Renders the mono input on stereo speakers at the given MasterGain and returns the samples.
    auto renderAtGain = [this](const char* gain)
    {
        const auto run =
            runTool({"--in", monoInput.getFullPathName(), "--out", output.getFullPathName(), "--set",
                     "OutputChannelConfig=Stereo", "--set", juce::String("MasterGain=") + gain});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return readWav(output).samples;
    };

    const auto reference = renderAtGain("0");
    const auto quieter = renderAtGain("-6");
    ASSERT_EQ(quieter.getNumSamples(), reference.getNumSamples());
    // The second half, well past any gain ramp.
    const auto half = reference.getNumSamples() / 2;
    // A -6 dB setting must scale the level by 10^(-6/20), about 0.501. The RMS ratio of the left
    // channel's second halves must be within 0.01 of that.
    EXPECT_NEAR(rms(quieter, 0, half, half) / rms(reference, 0, half, half), std::pow(10.0, -6.0 / 20.0),
                0.01);
}

// A held head orientation turns the scene on headphones only: a yaw of 90 degrees sounds as the source
// placed on the left, and the speaker output does not change.
TEST_F(RenderTool, AHeldHeadYawOfNinetyDegreesPutsASourceInFrontOnTheLeft)
{
    // Compares the first two channels sample by sample. The tolerance is scaled by the expected
    // peak, and a silent expectation is rejected so two silent renders cannot match.
    const auto expectSame = [](const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected,
                               float tolerance, const char* what)
    {
        ASSERT_EQ(actual.getNumSamples(), expected.getNumSamples()) << what;
        const auto peak = expected.getMagnitude(0, expected.getNumSamples());
        ASSERT_GT(peak, 0.01f) << what;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < expected.getNumSamples(); ++i)
                ASSERT_NEAR(actual.getSample(channel, i), expected.getSample(channel, i), tolerance * peak)
                    << what << ", channel " << channel << ", sample " << i;
    };
    const juce::StringArray headphones{"--set", "OutputChannelConfig=Binaural(HPL)"};
    const juce::StringArray speakers{"--set", "OutputChannelConfig=Stereo"};
    const juce::StringArray inFront{"--set", "Panner3D_Y=1"}, turned{"--head-yaw", "90"};
    const auto join = [](std::initializer_list<juce::StringArray> parts)
    {
        juce::StringArray all;
        for (const auto& part : parts)
            all.addArray(part);
        return all;
    };

    // The source is placed at Panner3D_Y=1, with the head turned 90 degrees.
    const auto [report, heard] = renderMono(join({headphones, inFront, turned}));
    // The tool's report must show the held orientation.
    EXPECT_TRUE(report.contains("head:   yaw 90, pitch 0, roll 0 degrees")) << report;
    // The turned-head render must match, within 0.1% of peak, an unturned render with the source
    // at Panner3D_X=-1.
    expectSame(heard, renderMono(join({headphones, {"--set", "Panner3D_X=-1"}})).second, 1e-3f, "headphones");
    // A tolerance of zero: on speakers the head yaw must not change a single sample.
    expectSame(renderMono(join({speakers, inFront, turned})).second, renderMono(join({speakers, inFront})).second,
               0.0f, "speakers");
}

TEST_F(RenderTool, HrtfRendersTheHeadphonesWithTheFilesSet)
{
    // The space in the name checks path handling. The report below names the set "my head", the
    // file name without its extension.
    const auto sofa = folder.getChildFile("my head.sofa");
    vantortest::SofaTestFile{}.write(sofa.getFullPathName().toStdString());
    const auto render = [this](const juce::StringArray& extra)
    {
        juce::StringArray arguments{"--set", "OutputChannelConfig=Binaural(HPL)"};
        arguments.addArray(extra);
        return renderMono(arguments);
    };

    // A render with the built-in responses. Its log must not contain a "responses:" line.
    const auto [builtInLog, builtIn] = render({});
    const auto [personalLog, personal] = render({"--hrtf", sofa.getFullPathName()});
    EXPECT_FALSE(builtInLog.contains("responses:")) << builtInLog;
    // The log must name the set and its full path.
    EXPECT_TRUE(personalLog.contains("responses: my head (" + sofa.getFullPathName() + ")")) << personalLog;
    ASSERT_EQ(personal.getNumSamples(), builtIn.getNumSamples());
    // The test head hears an impulse per ear: nothing like the measured one.
    auto difference = 0.0f;
    // Largest sample-by-sample difference on the left channel between the two renders.
    for (int n = 0; n < builtIn.getNumSamples(); ++n)
        difference = std::max(difference, std::abs(personal.getSample(0, n) - builtIn.getSample(0, n)));
    // The difference must exceed 10% of the built-in render's peak, which shows the file's set was
    // actually used.
    EXPECT_GT(difference, 0.1f * builtIn.getMagnitude(0, 0, builtIn.getNumSamples()));
}

// A file that starts on a click keeps its attack: the click at the start comes out as the same click
// does one second later, when every ramp has long settled.
TEST_F(RenderTool, AClickAtTheFirstSampleSoundsAsOneInTheSteadyState)
{
    // A 1.5-second mono file of silence with a 0.8 click at frame 0 and another at frame 44100.
    const auto clicks = folder.getChildFile("clicks.wav");
    {
        juce::AudioBuffer<float> signal(1, static_cast<int>(1.5 * inputRate));
        signal.clear();
        signal.setSample(0, 0, 0.8f);
        signal.setSample(0, static_cast<int>(inputRate), 0.8f);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(clicks.createOutputStream().release(), inputRate, 1, 32, {}, 0));
        ASSERT_NE(writer, nullptr);
        writer->writeFromAudioSampleBuffer(signal, 0, signal.getNumSamples());
    }

    // Checked on headphones and on stereo speakers.
    for (const auto* layout : {"Binaural(HPL)", "Stereo"})
    {
        const auto run = runTool({"--in", clicks.getFullPathName(), "--out", output.getFullPathName(), "--set",
                                  juce::String("OutputChannelConfig=") + layout, "--set", "Panner3D_X=1.5"});
        ASSERT_EQ(run.exitCode, 0) << layout << ": " << run.output;
        const auto rendered = readWav(output).samples;
        // The first 0.3 s (13230 frames) is compared with the 0.3 s that starts at the second
        // click. 44100 + 13230 = 57330 frames still fits in the 66150-frame file.
        const auto length = static_cast<int>(0.3 * inputRate);
        const auto later = static_cast<int>(inputRate);
        // The peak of the later window, the settled response, sets both the check that sound is
        // present and the 1e-5 tolerance.
        const auto peak = rendered.getMagnitude(later, length);
        ASSERT_GT(peak, 0.01f) << layout;
        for (int channel = 0; channel < rendered.getNumChannels(); ++channel)
            for (int i = 0; i < length; ++i)
                ASSERT_NEAR(rendered.getSample(channel, i), rendered.getSample(channel, later + i), 1e-5f * peak)
                    << layout << ", channel " << channel << ", sample " << i;
    }
}

// The host's block size changes when the plug-in's work is done, not what it renders.
TEST_F(RenderTool, EveryBlockSizeRendersTheSameSound)
{
    for (const auto* layout : {"Binaural(HPL)", "Binaural(HRTF)", "Stereo"})
    {
        const juce::StringArray settings{"--set", juce::String("OutputChannelConfig=") + layout, "--set",
                                         "Panner3D_X=1.5", "--set", "Panner3D_Z=0.5"};
        // The reference render uses the tool's default block size.
        const auto reference = renderMono(settings).second;
        const auto peak = reference.getMagnitude(0, reference.getNumSamples());
        ASSERT_GT(peak, 0.01f) << layout;
        // An odd size of 17, a small power of two, and a large block. Each must match the
        // reference within 1e-5 of its peak.
        for (const auto* block : {"17", "64", "4096"})
        {
            auto arguments = settings;
            arguments.addArray({"--block", block});
            const auto rendered = renderMono(arguments).second;
            ASSERT_EQ(rendered.getNumSamples(), reference.getNumSamples()) << layout << ", block " << block;
            for (int channel = 0; channel < rendered.getNumChannels(); ++channel)
                for (int i = 0; i < rendered.getNumSamples(); ++i)
                    ASSERT_NEAR(rendered.getSample(channel, i), reference.getSample(channel, i), 1e-5f * peak)
                        << layout << ", block " << block << ", channel " << channel << ", sample " << i;
        }
    }
}

TEST_F(RenderTool, TheDemoIsGeneratedAtTheRateAsked)
{
    // With no --in, --rate sets the rate the demo is generated at.
    const auto run = runTool({"--rate", "96000", "--out", output.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto demo = readWav(output);
    EXPECT_EQ(demo.sampleRate, 96000.0);
    // The demo runs six seconds: 6 × 96000 = 576000 frames.
    EXPECT_EQ(demo.samples.getNumSamples(), 6 * 96000);
}

TEST_F(RenderTool, WithoutArgumentsTheDemoOrbitsTheListenerOnHeadphones)
{
    // The folder becomes the working directory, so the default output lands inside it and TearDown
    // removes it.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE(folder.setAsCurrentWorkingDirectory());
    const auto run = runTool({});
    // The previous directory is restored before any ASSERT, so a failing check cannot leave the
    // process in the temporary folder.
    previous.setAsCurrentWorkingDirectory();

    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Checks the banner line the tool prints first.
    EXPECT_TRUE(run.output.contains("Vantor Pocket by Brisel, version 1.11.0")) << run.output;
    // The report must include a level in dBFS.
    EXPECT_TRUE(run.output.contains("dBFS")) << run.output;

    // The default run writes its demo under "out" relative to the working directory.
    const auto demo = readWav(folder.getChildFile("out/demo-binaural.wav"));
    ASSERT_EQ(demo.samples.getNumChannels(), 2);
    // The demo must last more than one second.
    ASSERT_GT(demo.samples.getNumSamples(), static_cast<int>(demo.sampleRate));

    // The orbit starts in front and turns right: the right ear leads in the first half, the left in the
    // second.
    const auto half = demo.samples.getNumSamples() / 2;
    // Right-over-left level in dB across one half of the demo. It is positive when the right ear
    // is louder. For example, a right RMS twice the left gives about +6 dB.
    const auto rightOverLeftDb = [&demo, half](int start)
    { return 20.0 * std::log10(rms(demo.samples, 1, start, half) / rms(demo.samples, 0, start, half)); };
    EXPECT_GT(rms(demo.samples, 0, 0, demo.samples.getNumSamples()), 0.01);
    // The right ear must lead by more than 2 dB in the first half, and the left by more than 2 dB
    // in the second half.
    EXPECT_GT(rightOverLeftDb(0), 2.0);
    EXPECT_LT(rightOverLeftDb(half), -2.0);
}
} // namespace
