// The measured set in memory: the built-in one read from the embedded files holds what Debian's SOFA
// file holds (read here with libmysofa), direction by direction and sample by sample, with the committed
// equaliser; sets that cannot be rendered are named with their fault.
#include "dsp/hrtf/HrtfSet.h"
#include "support/MeasuredHead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using brisel::HrtfSet;

TEST(HrtfSet, TheBuiltInSetIsTheMeasuredHead)
{
    const auto set = brisel::readEmbeddedHrtfSet();
    // The test stops here if the embedded files could not be read, before anything is
    // dereferenced.
    ASSERT_TRUE(set.has_value());
    const vantortest::MeasuredHead head;

    EXPECT_EQ(set->sampleRate, 44100.0);
    ASSERT_EQ(int(set->numMeasurements()), head.numMeasurements());
    EXPECT_EQ(set->numMeasurements(), 710u);
    EXPECT_EQ(set->numTaps(), 512);
    // An empty string from findProblem means no fault was found.
    EXPECT_EQ(brisel::findProblem(*set), "");

    for (int m = 0; m < head.numMeasurements(); ++m)
    {
        const auto& d = set->directions[std::size_t(m)];
        const auto& e = head.direction(m);
        // For unit vectors, a dot product above 1 - 1e-9 means the two point the same way, within
        // rounding.
        ASSERT_GT(d.x * e.x + d.y * e.y + d.z * e.z, 1.0 - 1e-9) << "direction " << m;
        for (int ear = 0; ear < 2; ++ear)
        {
            const auto& stored = ear == 0 ? set->left[std::size_t(m)] : set->right[std::size_t(m)];
            const auto& measured = head.rawPair(m)[std::size_t(ear)];
            ASSERT_EQ(stored.size(), measured.size());
            // Each stored tap must equal the measured value rounded to float, bit for bit, with no
            // resampling or scaling.
            for (std::size_t n = 0; n < stored.size(); ++n)
                ASSERT_EQ(stored[n], float(measured[n]))
                    << "measurement " << m << ", ear " << ear << ", sample " << n;
        }
    }

    ASSERT_EQ(set->equaliser.size(), head.equaliserTaps().size());
    for (std::size_t n = 0; n < set->equaliser.size(); ++n)
        ASSERT_EQ(set->equaliser[n], float(head.equaliserTaps()[n])) << n;
}

// The octahedron has six axis directions with 64-tap responses holding 0.5 at sample 3 in both
// ears, and the equaliser is left as HrtfSet gives it; it is the smallest set each fault case
// damages.
HrtfSet octahedron()
{
    HrtfSet set;
    set.sampleRate = 48000.0;
    set.directions = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    set.left.assign(6, std::vector<float>(64, 0.0f));
    set.right = set.left;
    for (auto* ear : {&set.left, &set.right})
        for (auto& response : *ear)
            response[3] = 0.5f;
    return set;
}

struct FaultCase
{
    const char* what;
    std::function<void(HrtfSet&)> damage;
    const char* named;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.what;
}

class HrtfSetFault : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(HrtfSetFault, IsNamed)
{
    auto set = octahedron();
    // The set is checked first, so any fault reported afterwards comes from the damage alone.
    ASSERT_EQ(brisel::findProblem(set), "");
    GetParam().damage(set);
    // A case passes if the problem text contains the expected phrase; the full text is printed
    // when it fails.
    EXPECT_TRUE(brisel::findProblem(set).contains(GetParam().named)) << brisel::findProblem(set);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HrtfSetFault,
    ::testing::Values(
        FaultCase{"no rate", [](HrtfSet& s) { s.sampleRate = 0.0; }, "sample rate"},
        FaultCase{"a rate that is not a number", [](HrtfSet& s) { s.sampleRate = NAN; }, "sample rate"},
        FaultCase{"a missing right ear", [](HrtfSet& s) { s.right.pop_back(); }, "two responses"},
        FaultCase{"empty responses",
                  [](HrtfSet& s)
                  {
                      // Every response in both ears is emptied, so the lengths still agree and
                      // only emptiness is at fault.
                      for (auto* e : {&s.left, &s.right})
                          for (auto& r : *e)
                              r.clear();
                  },
                  "empty"},
        FaultCase{"responses of two lengths", [](HrtfSet& s) { s.left[2].push_back(0.0f); },
                  "differ in length"},
        FaultCase{"a sample that is not a number", [](HrtfSet& s) { s.right[4][10] = NAN; }, "not finite"},
        FaultCase{"no equaliser", [](HrtfSet& s) { s.equaliser.clear(); }, "equaliser"},
        FaultCase{"an infinite equaliser",
                  [](HrtfSet& s) {
                      s.equaliser = {1.0f, INFINITY};
                  },
                  "equaliser"},
        FaultCase{"a direction of no length", [](HrtfSet& s) { s.directions[0] = {}; }, "no length"},
        FaultCase{"directions in one plane through both poles",
                  [](HrtfSet& s) {
                      // Each of these directions has x = 0, so all six lie in one plane even
                      // though none has zero length.
                      s.directions = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 1}, {0, -1, 1}};
                  },
                  "triangulated"}));

} // namespace
