// A listener's own set: Debian's MIT KEMAR file gives the built-in cube responses; sets made from it by a
// known change (ears swapped, a stored delay) change the responses exactly as predicted; a file that
// changes while it is read is refused; the content hash.
#include "dsp/hrtf/PersonalResponseSet.h"
#include "dsp/binaural/BinauralProcessor.h"
#include "dsp/hrtf/BinauralResponses.h"
#include "support/SofaTestFile.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using brisel::PersonalResponseSet;

const juce::File mitFile("/usr/share/libmysofa/MIT_KEMAR_normal_pinna.sofa");
constexpr double processingRate = 48000.0;

using Responses = std::vector<std::vector<float>>;

float peakOf(const Responses& responses)
{
    float peak = 0.0f;
    for (const auto& r : responses)
        for (auto s : r)
            peak = std::max(peak, std::abs(s));
    return peak;
}

/** Largest difference between a[i] and b[i + shift] over all responses, samples beyond an end being 0. */
float largestShiftedDifference(const Responses& a, const Responses& b, std::size_t shift = 0)
{
    float largest = 0.0f;
    for (std::size_t k = 0; k < a.size(); ++k)
    {
        const auto length = std::max(a[k].size() + shift, b[k].size());
        for (std::size_t i = 0; i < length; ++i)
        {
            const auto x = i >= shift && i - shift < a[k].size() ? a[k][i - shift] : 0.0f;
            const auto y = i < b[k].size() ? b[k][i] : 0.0f;
            largest = std::max(largest, std::abs(x - y));
        }
    }
    return largest;
}

/** A SOFA copy of the MIT set, with the ears swapped and a stored delay when asked. */
juce::File writeMitCopy(const char* name, bool swapEars, float delaySamples)
{
    const auto mit = PersonalResponseSet::load(mitFile);
    const auto& set = mit->getMeasurements();
    vantortest::SofaTestFile copy;
    copy.sampleRate = set.sampleRate();
    copy.length = int(set.length());
    copy.positions.clear();
    for (std::size_t m = 0; m < set.numMeasurements(); ++m)
    {
        const auto d = set.direction(m);
        copy.positions.push_back({std::atan2(-d.x, d.y) * 180.0 / M_PI, std::asin(d.z) * 180.0 / M_PI, 1.4});
    }
    copy.sample = [&set, swapEars](int m, int r, int n)
    { return set.samples(std::size_t(m), swapEars ? 1 - r : r)[n]; };
    if (delaySamples > 0.0f)
        copy.delays = {delaySamples, delaySamples};
    const auto file = vantortest::temporaryFile(name);
    copy.write(file.getFullPathName().toStdString());
    return file;
}

TEST(PersonalResponseSet, TheMitKemarFileGivesTheBuiltInCubeResponses)
{
    const auto set = PersonalResponseSet::load(mitFile);
    EXPECT_EQ(set->getName(), "MIT_KEMAR_normal_pinna");
    EXPECT_EQ(set->getHash().length(), 64);

    const auto personal = set->cubeResponsesAt(processingRate);
    const auto builtIn = brisel::binauralresponses::read(brisel::BinauralProcessor::irbinaries, processingRate);
    ASSERT_TRUE(builtIn.has_value());
    ASSERT_EQ(personal.size(), builtIn->size());
    // The same measurement, equaliser and resampling: the same samples, only without the stored files'
    // padding.
    EXPECT_LT(largestShiftedDifference(personal, *builtIn), 1e-6f * peakOf(*builtIn));
}

TEST(PersonalResponseSet, SwappedEarsSwapEveryCornersPair)
{
    const auto original = PersonalResponseSet::load(mitFile)->cubeResponsesAt(processingRate);
    const auto swappedFile = writeMitCopy("vantor-mit-swapped.sofa", true, 0.0f);
    const auto swapped = PersonalResponseSet::load(swappedFile)->cubeResponsesAt(processingRate);
    swappedFile.deleteFile();

    Responses expected;
    for (std::size_t k = 0; k < original.size(); k += 2)
        expected.insert(expected.end(), {original[k + 1], original[k]});
    EXPECT_LT(largestShiftedDifference(expected, swapped), 1e-5f * peakOf(original));
}

// 147 samples at 44.1 kHz are 160 at 48 kHz: the responses move by that much. libsoxr (on the way to
// the stored responses' 192 kHz, as the generator resamples) holds its output times to about a
// twentieth of a 192 kHz sample, not exactly: within a thousandth of the peak, where one sample off
// is ten times that.
TEST(PersonalResponseSet, AStoredDelayDelaysEveryResponseByItsLength)
{
    const auto original = PersonalResponseSet::load(mitFile)->cubeResponsesAt(processingRate);
    const auto delayedFile = writeMitCopy("vantor-mit-delayed.sofa", false, 147.0f);
    const auto delayed = PersonalResponseSet::load(delayedFile)->cubeResponsesAt(processingRate);
    delayedFile.deleteFile();

    EXPECT_LT(largestShiftedDifference(original, delayed, 160), 1e-3f * peakOf(original));
    EXPECT_GT(largestShiftedDifference(original, delayed, 159), 0.01f * peakOf(original));
}

TEST(PersonalResponseSet, RefusesAFileThatChangesWhileItIsRead)
{
    const auto file = vantortest::temporaryFile("vantor-changing.sofa");
    vantortest::SofaTestFile written;
    written.write(file.getFullPathName().toStdString());
    try
    {
        PersonalResponseSet::load(file,
                                  [&]
                                  {
                                      written.sampleRate = 44100.0;
                                      written.write(file.getFullPathName().toStdString());
                                  });
        ADD_FAILURE() << "a changing file was taken";
    }
    catch (const brisel::hrir::RefusedSet& refusal)
    {
        EXPECT_NE(std::string(refusal.what()).find("changed while it was being read"), std::string::npos);
    }
    // Once it stays as it is, it loads.
    EXPECT_NO_THROW(PersonalResponseSet::load(file));
    file.deleteFile();
}

TEST(PersonalResponseSet, HashIsTheSha256OfTheFilesBytes)
{
    const auto file = vantortest::temporaryFile("vantor-hash.txt");
    file.replaceWithText("abc");
    EXPECT_EQ(PersonalResponseSet::hashOf(file), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    file.deleteFile();
    EXPECT_EQ(PersonalResponseSet::hashOf(file), "");
}

} // namespace
