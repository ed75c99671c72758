// The AllRAD generator (tools/allrad): the committed tables in src/dsp/ambisonics/data are what the
// catalogue dump and the generator write today, byte for byte; a malformed layout file is refused with a
// message.
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
// exitCode is ~0u when the process could not start, a value no test expects.
struct GeneratorRun
{
    juce::uint32 exitCode;
    juce::String output;
};

GeneratorRun runGenerator(const juce::StringArray& command)
{
    juce::ChildProcess process;
    // Start failure returns the message as output, so the assertion prints it.
    if (!process.start(command))
        return {~0u, "cannot start " + command[0]};
    // Reads the whole output first, then waits and takes the exit code.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(-1);
    return {process.getExitCode(), output};
}

class AllRadGenerator : public ::testing::Test
{
protected:
    void TearDown() override { folder.deleteRecursively(); }

    // A name not yet present in the temporary folder; TearDown removes it and its contents after
    // each test.
    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getNonexistentChildFile("vantor-allrad", "", false);
};

// A change to the catalogue, the design or the writer that is not followed by `ninja vantor-allrad-tables`
// fails here.
TEST_F(AllRadGenerator, CommittedTablesAreWhatItWritesToday)
{
    ASSERT_TRUE(folder.createDirectory());
    const auto csv = folder.getChildFile("speaker-layouts.csv").getFullPathName();
    // The dump writes the layout catalogue as CSV, which the generator then reads to write
    // AllRadMatrices.h and .cpp into the folder.
    const auto dump = runGenerator({VANTOR_ALLRAD_LAYOUT_DUMP, csv});
    ASSERT_EQ(dump.exitCode, 0u) << dump.output;
    const auto generator = runGenerator({VANTOR_ALLRAD_GENERATOR, csv, folder.getFullPathName()});
    ASSERT_EQ(generator.exitCode, 0u) << generator.output;

    for (const auto* name : {"AllRadMatrices.h", "AllRadMatrices.cpp"})
    {
        juce::MemoryBlock written, committed;
        ASSERT_TRUE(folder.getChildFile(name).loadFileAsData(written)) << name;
        ASSERT_TRUE(juce::File(VANTOR_SOURCE_DIR)
                        .getChildFile("src/dsp/ambisonics/data")
                        .getChildFile(name)
                        .loadFileAsData(committed))
            << name;
        // MemoryBlock equality compares size and bytes, so any whitespace or line-end change
        // fails.
        EXPECT_TRUE(written == committed)
            << "src/dsp/ambisonics/data/" << name << " differs from the generator's output";
    }
}

TEST_F(AllRadGenerator, RefusesAMalformedLayoutFile)
{
    // Every case is written after this valid line, so the second line alone decides the failure;
    // the last case repeats it, giving a well-formed file that lacks the layout named in the
    // message.
    const char* const goodLine = "1,Mono,2,C,0,0,1,0";
    const struct
    {
        const char* what;
        const char* line;
        const char* message;
    } cases[] = {
        {"a field missing", "1,Mono,2,C,0,-0.5,0.5", "malformed speaker line"},
        {"a field too many", "1,Mono,2,C,0,-0.5,0.5,-0.57,1", "malformed speaker line"},
        {"a type other than 0 or 1", "1,Mono,2,C,2,-0.5,0.5,-0.57", "malformed speaker line"},
        {"a number with trailing text", "1,Mono,2,C,0,-0.5x,0.5,-0.57", "malformed speaker line"},
        {"an empty number", "1,Mono,,C,0,-0.5,0.5,-0.57", "malformed speaker line"},
        {"a layout with two labels", "1,Centre,2,C,0,0,1,0", "has two labels"},
        {"a layout the generator needs is missing", "1,Mono,2,C,0,0,1,0", "8ch Cube is missing"},
    };
    ASSERT_TRUE(folder.createDirectory());
    const auto csv = folder.getChildFile("speaker-layouts.csv");
    // Each case overwrites the same file in the same folder.
    for (const auto& c : cases)
    {
        // JUCE writes CR LF line ends, which the reader accepts.
        ASSERT_TRUE(csv.replaceWithText(juce::String(goodLine) + "\n" + c.line + "\n"));
        const auto generator =
            runGenerator({VANTOR_ALLRAD_GENERATOR, csv.getFullPathName(), folder.getFullPathName()});
        // Each refusal must exit with code 1, not merely non-zero.
        EXPECT_EQ(generator.exitCode, 1u) << c.what;
        EXPECT_TRUE(generator.output.contains(c.message)) << c.what << ": " << generator.output;
        // A refused file must leave no table written.
        EXPECT_FALSE(folder.getChildFile("AllRadMatrices.cpp").exists()) << c.what;
    }
}

} // namespace
