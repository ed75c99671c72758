// Reading a listener's SOFA file: a good file's directions, ears and stored delays; every kind of bad file
// refused with its own message (files the tests write); and a fuzz run over cut and bit-flipped copies of
// a good file, each either read or refused, never a crash.
#include "dsp/hrtf/SetCoverage.h"
#include "dsp/hrtf/SofaReader.h"
#include "support/SofaTestFile.h"
#include "support/TemporaryFolder.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace
{
using brisel::hrir::RefusedSet;
using vantortest::SofaTestFile;
using vantortest::TemporaryFolder;

/** The message of the refusal, or "read" when the file passes the reader and the coverage check. */
std::string outcomeOf(const std::string& path)
{
    // Only RefusedSet is caught here, so any other exception escapes and fails the calling test
    // instead of becoming an outcome string.
    try
    {
        const auto set = brisel::hrir::readSofaFile(path);
        // Coverage is checked only after the reader has accepted the file, so a file that both
        // reader and coverage would refuse reports the reader's message.
        brisel::hrir::requireCoverage(set);
        return "read";
    }
    catch (const RefusedSet& refusal)
    {
        // Callers search this message for a fragment, or compare it whole, so its wording is part
        // of what the tests check.
        return refusal.what();
    }
}

TEST(SofaReader, ReadsDirectionsInTheScenesAxesAndReceiverZeroAsTheLeftEar)
{
    TemporaryFolder folder;
    SofaTestFile file;
    file.positions = SofaTestFile::evenlySpreadPositions();
    file.write(folder.path("good.sofa"));

    // Read without the coverage check: only the directions, ears and samples are under test here.
    const auto set = brisel::hrir::readSofaFile(folder.path("good.sofa"));
    ASSERT_EQ(set.numMeasurements(), file.positions.size());
    // Neither value is set above, so 48 kHz and 64 samples are what SofaTestFile writes when left
    // alone.
    EXPECT_EQ(set.sampleRate(), 48000.0);
    EXPECT_EQ(set.length(), 64u);

    // SOFA's azimuth 90 degrees is to the left: -x in the scene.
    for (std::size_t m = 0; m < file.positions.size(); ++m)
    {
        const auto& p = file.positions[m];
        // SOFA positions are in degrees; the scene's trigonometry needs radians.
        const auto az = p.azimuthDegrees * M_PI / 180.0, el = p.elevationDegrees * M_PI / 180.0;
        const auto d = set.direction(m);
        // Worked case: azimuth 90, elevation 0 gives (-1, 0, 0), the left; azimuth 0 gives (0, 1,
        // 0), straight ahead.
        ASSERT_NEAR(d.x, -std::sin(az) * std::cos(el), 1e-6) << m;
        ASSERT_NEAR(d.y, std::cos(az) * std::cos(el), 1e-6) << m;
        ASSERT_NEAR(d.z, std::sin(el), 1e-6) << m;
        // Ear 0 must hold receiver 0's samples unchanged, compared exactly, so no scaling or
        // resampling may happen on this path.
        for (int ear = 0; ear < 2; ++ear)
            for (int n = 0; n < 64; ++n)
                ASSERT_EQ(set.samples(m, ear)[n], vantortest::defaultSample(file.positions, int(m), ear, n));
    }
}

TEST(SofaReader, PutsAStoredWholeSampleDelayInFrontOfEachEar)
{
    TemporaryFolder folder;
    SofaTestFile file;
    // Different delays per ear show that each ear is shifted by its own value.
    file.delays = {3.0f, 7.0f};
    file.write(folder.path("delayed.sofa"));

    const auto set = brisel::hrir::readSofaFile(folder.path("delayed.sofa"));
    // Both ears share one length, grown by the larger delay: 64 + 7 = 71.
    ASSERT_EQ(set.length(), 64u + 7u);
    // Every 17th measurement is checked, enough to cover the set without comparing all of it.
    for (std::size_t m = 0; m < set.numMeasurements(); m += 17)
        for (int ear = 0; ear < 2; ++ear)
            for (int n = 0; n < 64; ++n)
                ASSERT_EQ(set.samples(m, ear)[n + (ear == 0 ? 3 : 7)],
                          vantortest::defaultSample(file.positions, int(m), ear, n));
}

// One refusal case: a change made to an otherwise good default file and a fragment of the message
// it must produce.
struct BadFile
{
    const char* name;
    std::function<void(SofaTestFile&)> spoil;
    const char* message; // a part of what the user reads
};

// Each entry changes one thing only, so the expected message can be traced to that one change.
const BadFile badFiles[] = {
    {"AnotherConvention", [](SofaTestFile& f) { f.sofaConventions = "GeneralFIR"; }, "convention \"GeneralFIR\""},
    {"NotSofa", [](SofaTestFile& f) { f.conventions = "CF-1.6"; }, "not a readable SOFA set"},
    {"TransferFunctions", [](SofaTestFile& f) { f.dataType = "TF"; }, "of type \"TF\""},
    {"ThreeReceivers", [](SofaTestFile& f) { f.numReceivers = 3; }, "3 receivers"},
    {"PositionsDisagreeWithMeasurements", [](SofaTestFile& f) { f.numPositionRows = 5; }, "dimensions"},
    {"NoSampleRate", [](SofaTestFile& f) { f.withSampleRate = false; }, "dimensions"},
    {"RateTooLow", [](SofaTestFile& f) { f.sampleRate = 7999.0; }, "outside 8 kHz to 384 kHz"},
    {"RateTooHigh", [](SofaTestFile& f) { f.sampleRate = 384001.0; }, "outside 8 kHz to 384 kHz"},
    {"RateNotANumber", [](SofaTestFile& f) { f.sampleRate = std::nan(""); }, "outside 8 kHz to 384 kHz"},
    {"ResponsesTooLong", [](SofaTestFile& f) { f.sampleRate = 8000.0, f.length = 801; }, "100.1 ms long; at most 100 ms"},
    {"NonFiniteSample",
     [](SofaTestFile& f)
     {
         // The lambda keeps its own copy of the positions. Measurement index 41 is reported as
         // "Measurement 42", and positions[3] below as "Measurement 4", because the messages count
         // from one.
         f.sample = [positions = f.positions](int m, int r, int n)
         { return m == 41 && n == 5 ? INFINITY : vantortest::defaultSample(positions, m, r, n); };
     },
     "Measurement 42 holds a sample that is not a finite number"},
    {"FractionalDelay", [](SofaTestFile& f) { f.delays = {0.5f, 0.0f}; }, "only whole samples"},
    {"NegativeDelay", [](SofaTestFile& f) { f.delays = {-2.0f, 0.0f}; }, "only whole samples"},
    {"SourceAtTheListener",
     [](SofaTestFile& f) { f.positions[3].metres = 0.0; }, "Measurement 4 has no direction"},
    {"FewDirections", [](SofaTestFile& f) { f.positions.resize(49); }, "holds 49 directions; at least 50"},
    {"HorizontalOnly",
     [](SofaTestFile& f)
     {
         // 72 directions, one every 5 degrees, all at elevation 0. The corner at azimuth -45 lies
         // on this ring's azimuths, so its nearest direction is the one straight above it, 35.3
         // degrees away.
         f.positions.clear();
         for (int az = 0; az < 360; az += 5)
             f.positions.push_back({double(az), 0.0, 1.0});
     },
     "within 10 degrees of the front left bottom corner (azimuth -45, elevation -35); the nearest is 35.3"},
    {"UpperHalfOnly",
     [](SofaTestFile& f)
     {
         // Thirteen rings, from 30 to 90 degrees at 5-degree steps, each with 72 azimuths: the
         // upper part of the sphere only.
         f.positions.clear();
         for (int el = 30; el <= 90; el += 5)
             for (int az = 0; az < 360; az += 5)
                 f.positions.push_back({double(az), double(el), 1.0});
         // Eight directions at the lower corners' elevation include azimuth 315, that is -45. The
         // corner named in HorizontalOnly is therefore covered, and the expected message concerns
         // the share of the sphere instead.
         for (int az = 0; az < 360; az += 45)
             f.positions.push_back({double(az), -35.26, 1.0});
     },
     "% of the sphere (within 10 degrees of one); at least 50% are needed"},
};

// googletest calls this to print a parameter, so failures show the case's name instead of the
// struct's raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out)
{
    *out << bad.name;
}

class SofaReaderRefuses : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(SofaReaderRefuses, WithAMessageThatSaysWhy)
{
    TemporaryFolder folder;
    SofaTestFile file;
    // The spoil is applied to a default file before writing, so every other field keeps the good
    // value.
    GetParam().spoil(file);
    file.write(folder.path("bad.sofa"));
    // The second call to outcomeOf only puts the actual message into the failure output.
    EXPECT_NE(outcomeOf(folder.path("bad.sofa")).find(GetParam().message), std::string::npos)
        << outcomeOf(folder.path("bad.sofa"));
}

// Each instance is named after its entry, so a failing case shows as BadFiles/…/NotSofa and the
// like.
INSTANTIATE_TEST_SUITE_P(BadFiles, SofaReaderRefuses, ::testing::ValuesIn(badFiles),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(SofaReader, RefusesAMissingFileAndOneThatIsNoSofaFile)
{
    TemporaryFolder folder;
    // The missing-file message carries the system's error text after the colon.
    EXPECT_EQ(outcomeOf(folder.path("nothing-here.sofa")), "The file cannot be read: No such file or directory.");
    juce::File(folder.path("text.sofa")).replaceWithText("just some text, not HDF5");
    EXPECT_EQ(outcomeOf(folder.path("text.sofa")), "This is not a SOFA file (a SOFA file is netCDF-4/HDF5).");
}

// libmysofa is not instrumented; a crash inside it still ends this test, and what reaches the reader's
// own code from a damaged file is checked by the sanitizers.
TEST(SofaReader, SurvivesCutAndBitFlippedCopiesOfAGoodFile)
{
    TemporaryFolder folder;
    SofaTestFile file;
    file.write(folder.path("good.sofa"));
    juce::MemoryBlock good;
    ASSERT_TRUE(juce::File(folder.path("good.sofa")).loadFileAsData(good));

    // A fixed seed makes every run damage the same bytes, so a failure can be repeated.
    std::mt19937 random(30);
    auto read = 0, refused = 0;
    // Every attempt overwrites the same damaged.sofa. An ASSERT inside this lambda returns only
    // from the lambda, and the loops go on.
    const auto attempt = [&](const juce::MemoryBlock& bytes)
    {
        const juce::File copy(folder.path("damaged.sofa"));
        ASSERT_TRUE(copy.replaceWithData(bytes.getData(), bytes.getSize()));
        (outcomeOf(copy.getFullPathName().toStdString()) == "read" ? read : refused)++;
    };

    // Cut sizes run from 0 to one byte short of the file, so every copy is truncated.
    for (int i = 0; i < 150; ++i)
    {
        const auto size = std::uniform_int_distribution<std::size_t>(0, good.getSize() - 1)(random);
        attempt(juce::MemoryBlock(good.getData(), size));
    }
    for (int i = 0; i < 150; ++i)
    {
        // Each flipped copy starts from the whole good file and receives 1 to 8 flips.
        auto flipped = good;
        for (int flips = std::uniform_int_distribution<int>(1, 8)(random); flips > 0; --flips)
        {
            const auto at = std::uniform_int_distribution<std::size_t>(0, good.getSize() - 1)(random);
            // XOR with one bit from 0 to 7 flips exactly that bit. The same byte and bit can be
            // drawn twice, which undoes the earlier flip and can leave the copy intact.
            static_cast<char*>(flipped.getData())[at] ^= char(1 << std::uniform_int_distribution<int>(0, 7)(random));
        }
        attempt(flipped);
    }
    // Each of the 150 cut and 150 flipped attempts is counted exactly once.
    EXPECT_EQ(read + refused, 300);
    // More than 150 refusals requires all 150 cut copies to be refused and at least one flipped
    // copy as well.
    EXPECT_GT(refused, 150); // every cut copy is refused
}

} // namespace
