// Decoder gain tables: the AllRAD constants, the sampling tables built at load and the lookup by layout.
#include "dsp/ambisonics/DecoderMatrixLookup.h"
#include "dsp/ambisonics/SHEval.h"
#include "dsp/ambisonics/SamplingDecoderMatrix.h"
#include "dsp/ambisonics/data/AllRadMatrices.h"
#include "support/Angles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace
{
using brisel::DecoderMatrixView;
using brisel::SpeakerLayout;
namespace speaker = brisel::speaker;

using vantortest::pi;

// The expected column counts of a layout's two decoder tables. They differ only for 5.1.5ch, whose
// AllRAD table has one column fewer.
struct LayoutTables
{
    SpeakerLayout::ID layout;
    int samplingSpeakers;
    int allradSpeakers;
};

// Every loudspeaker layout with a decoding matrix, besides the fixed mono and stereo ones.
const LayoutTables layoutTables[] = {
    {SpeakerLayout::binaural, 8, 8},
    {SpeakerLayout::cube8ch, 8, 8},
    {SpeakerLayout::quad, 4, 4},
    {SpeakerLayout::surround5_0, 5, 5},
    {SpeakerLayout::pentagonal, 5, 5},
    {SpeakerLayout::surround5_1, 6, 6},
    {SpeakerLayout::surround6_0, 6, 6},
    {SpeakerLayout::surround6_0Music, 6, 6},
    {SpeakerLayout::hexagonal, 6, 6},
    {SpeakerLayout::surround6_1, 7, 7},
    {SpeakerLayout::surround6_1Music, 7, 7},
    {SpeakerLayout::surround7_0, 7, 7},
    {SpeakerLayout::surround7_0SDDS, 7, 7},
    {SpeakerLayout::surround7_1, 8, 8},
    {SpeakerLayout::surround7_1SDDS, 8, 8},
    {SpeakerLayout::octagonal, 8, 8},
    {SpeakerLayout::surround5_0_4, 9, 9},
    {SpeakerLayout::surround5_1_4, 10, 10},
    {SpeakerLayout::surround7_0_4, 11, 11},
    {SpeakerLayout::surround7_1_4, 12, 12},
    {SpeakerLayout::surround7_0_2, 9, 9},
    {SpeakerLayout::surround7_1_2, 10, 10},
    {SpeakerLayout::surround5_0_5, 10, 10},
    {SpeakerLayout::surround5_1_5, 11, 10},
    {SpeakerLayout::surround7_0_5, 12, 12},
    {SpeakerLayout::surround7_1_5, 13, 13},
    {SpeakerLayout::surround7_0_6, 13, 13},
    {SpeakerLayout::surround7_1_6, 14, 14},
    {SpeakerLayout::surround9_0, 9, 9},
    {SpeakerLayout::surround9_1, 10, 10},
    {SpeakerLayout::surround9_0_4, 13, 13},
    {SpeakerLayout::surround9_1_4, 14, 14},
    {SpeakerLayout::surround9_0_6, 15, 15},
    {SpeakerLayout::surround9_1_6, 16, 16},
    {SpeakerLayout::auro5_1_4, 10, 10},
    {SpeakerLayout::auro5_1_5, 11, 11},
    {SpeakerLayout::auro5_1_6, 12, 12},
    {SpeakerLayout::auro7_1_4, 12, 12},
    {SpeakerLayout::auro7_1_5, 13, 13},
    {SpeakerLayout::auro7_1_6, 14, 14},
    {SpeakerLayout::surround22_2, 24, 24},
};

/** The speakers a table's columns stand for: binaural decodes to the cube, and 5.1.5ch's AllRAD table
    is the 5.1.4ch one. */
std::vector<speaker::ID> columnSpeakers(SpeakerLayout::ID layout, int columns)
{
    // Binaural has no speakers of its own here, so its tables are checked against the cube's
    // eight.
    const auto source = layout == SpeakerLayout::binaural ? SpeakerLayout::cube8ch : layout;
    auto speakers = brisel::layoutDefs().at(source).speakers;
    // Truncating to the table's width drops the speakers the table does not cover, e.g. 5.1.5ch's
    // 11 speakers are cut to the 10 columns of its AllRAD table.
    speakers.resize(static_cast<size_t>(columns));
    return speakers;
}

float gain(const DecoderMatrixView& view, int row, int speakerIndex)
{
    // Tables are row-major, with one row per ACN channel and one column per speaker. For example,
    // row 1, speaker 2 of a 6-speaker table is element 8.
    return view.gains[row * view.numSpeakers + speakerIndex];
}

std::array<double, 64> harmonicsOf(const juce::Vector3D<double>& p)
{
    const double length = p.length();
    // The evaluator does not normalise, so the direction is scaled to unit length here. It is then
    // passed as (-y, x, z), which is the scene-to-evaluator mapping shown by the SHEval convention
    // test.
    return brisel::constexprsheval::SHEval<7, false>{}(-p.y / length, p.x / length, p.z / length);
}

/** Speaker gains of a unit plane wave from a direction, encoded with the system's orthonormal harmonics. */
std::vector<double> decodePlaneWave(const DecoderMatrixView& view, const juce::Vector3D<double>& direction)
{
    // Each speaker's gain is the sum, over the view's rows, of that speaker's column entry times
    // the wave's harmonic for the row. For order-7 views this covers all 64 harmonics.
    const auto y = harmonicsOf(direction);
    std::vector<double> gains(static_cast<size_t>(view.numSpeakers), 0.0);
    for (int row = 0; row < view.numRows; ++row)
        for (int j = 0; j < view.numSpeakers; ++j)
            gains[static_cast<size_t>(j)] += gain(view, row, j) * y[static_cast<size_t>(row)];
    return gains;
}

//======================================================================================================
struct ReferenceGain
{
    const char* table;
    DecoderMatrixView view;
    int row;
    int speakerIndex;
    double expected;
};

TEST(AllRadMatrix, MeetsTheReferenceGains)
{
    const auto cube = brisel::getAllradMatrix(SpeakerLayout::cube8ch, 7);
    const auto quad = brisel::getAllradMatrix(SpeakerLayout::quad, 7);
    const auto s5p1 = brisel::getAllradMatrix(SpeakerLayout::surround5_1, 7);

    std::vector<ReferenceGain> references;
    for (int j = 0; j < 8; ++j)
    {
        // Cube columns alternate left and right, the first two of each group of four are front,
        // and the upper four are the top layer. For example, column 5 is right, front and top.
        const bool left = j % 2 == 0, front = j % 4 < 2, top = j >= 4;
        references.push_back({"cube W", cube, 0, j, 0.19032593});
        references.push_back({"cube Y", cube, 1, j, left ? 0.13922809 : -0.13922809});
        references.push_back({"cube Z", cube, 2, j, top ? 0.13922809 : -0.13922809});
        references.push_back({"cube X", cube, 3, j, front ? 0.13922809 : -0.13922809});
    }
    for (int j = 0; j < 4; ++j)
    {
        const bool left = j % 2 == 0, front = j < 2;
        references.push_back({"quad W", quad, 0, j, 0.37821901});
        references.push_back({"quad Y", quad, 1, j, left ? 0.20068161 : -0.20068161});
        references.push_back({"quad X", quad, 3, j, front ? 0.20068161 : -0.20068161});
        // Row 6 is the ACN channel of degree 2 with m 0, so the quad check also reaches past first
        // order.
        references.push_back({"quad row 6", quad, 6, j, 0.05456872});
    }
    // One W gain per 5.1 column. The zero entry is checked exactly below.
    const double s5p1W[] = {0.24676795, 0.24676514, 0.18058102, 0.0, 0.42094797, 0.42094874};
    for (int j = 0; j < 6; ++j)
        references.push_back({"5.1 W", s5p1, 0, j, s5p1W[j]});

    for (const auto& r : references)
    {
        const double actual = gain(r.view, r.row, r.speakerIndex);
        // A zero reference cannot be compared as a ratio, so it must match exactly. Every other
        // gain is checked to 0.02 percent relative, e.g. 0.13922809 may be off by about 2.8e-5.
        if (r.expected == 0.0)
            EXPECT_EQ(actual, 0.0) << r.table << " speaker " << r.speakerIndex;
        else
            EXPECT_NEAR(actual / r.expected, 1.0, 2e-4) << r.table << " speaker " << r.speakerIndex;
    }
}

TEST(AllRadMatrix, EveryTableFitsItsLayoutAndSilencesLfe)
{
    // Every table is requested at order 7 and must expose all 64 rows.
    for (const auto& t : layoutTables)
    {
        const auto view = brisel::getAllradMatrix(t.layout, 7);
        ASSERT_NE(view.gains, nullptr) << t.layout;
        EXPECT_EQ(view.numSpeakers, t.allradSpeakers) << t.layout;
        EXPECT_EQ(view.numRows, 64) << t.layout;

        const auto speakers = columnSpeakers(t.layout, view.numSpeakers);
        for (int j = 0; j < view.numSpeakers; ++j)
        {
            const bool isLfe =
                speaker::definitions().at(speakers[static_cast<size_t>(j)]).type == speaker::Type::lfe;
            double energy = 0.0;
            // Column energy is summed in double. LFE columns must come to exactly zero over all 64
            // rows, while every other column must exceed 1e-3.
            for (int row = 0; row < 64; ++row)
                energy += double(gain(view, row, j)) * gain(view, row, j);
            if (isLfe)
                EXPECT_EQ(energy, 0.0) << "layout " << t.layout << " LFE column " << j;
            else
                EXPECT_GT(energy, 1e-3) << "layout " << t.layout << " column " << j;
        }
    }
}

// Ties the committed tables to the catalogue's directions and column order: a plane wave from a speaker's
// own direction is loudest on that speaker, and the loudest such wave decodes to a gain vector of length
// 1 / sqrt(4 pi).
TEST(AllRadMatrix, EachSpeakerDirectionDecodesLoudestOnItsOwnColumn)
{
    for (const auto& t : layoutTables)
    {
        const auto view = brisel::getAllradMatrix(t.layout, 7);
        const auto speakers = columnSpeakers(t.layout, view.numSpeakers);
        double loudest = 0.0;
        for (int j = 0; j < view.numSpeakers; ++j)
        {
            const auto& info = speaker::definitions().at(speakers[static_cast<size_t>(j)]);
            // LFE speakers are skipped because their columns are silent and could never be the
            // loudest.
            if (info.type == speaker::Type::lfe)
                continue;
            const auto gains = decodePlaneWave(view, info.position);
            // max_element returns the first of equal maxima, so a tie only passes for the lower
            // column index.
            const auto strongest = std::max_element(gains.begin(), gains.end()) - gains.begin();
            EXPECT_EQ(strongest, j) << "layout " << t.layout;

            double energy = 0.0;
            for (double g : gains)
                energy += g * g;
            // Only the largest norm over a layout's speakers is checked, so other directions may
            // decode to smaller vectors.
            loudest = std::max(loudest, std::sqrt(energy));
        }
        EXPECT_NEAR(loudest * std::sqrt(4 * pi), 1.0, 1e-5) << "layout " << t.layout;
    }
}

TEST(AllRadMatrix, FivePointOnePointFiveUsesTheFivePointOnePointFourTable)
{
    const auto s5p1p5 = brisel::getAllradMatrix(SpeakerLayout::surround5_1_5, 7);
    // Pointer equality shows the lookup hands out the 5.1.4ch storage itself. The width of 10
    // leaves the last 5.1.5ch speaker without a column.
    EXPECT_EQ(s5p1p5.gains, brisel::allradmatrix::s5p1p4.data());
    EXPECT_EQ(s5p1p5.numSpeakers, 10);
    // The catalogue agrees that 5.1.5ch is 5.1.4ch plus one speaker at the end.
    auto speakers = brisel::layoutDefs().at(SpeakerLayout::surround5_1_5).speakers;
    speakers.pop_back();
    EXPECT_EQ(speakers, brisel::layoutDefs().at(SpeakerLayout::surround5_1_4).speakers);
}

//======================================================================================================
TEST(SamplingDecoderMatrix, EveryTableFitsItsLayoutWithEqualW)
{
    for (const auto& t : layoutTables)
    {
        // The sampling tables must have the same shape as the AllRAD ones: 64 rows at order 7.
        const auto view = brisel::getSamplingMatrix(t.layout, 7);
        ASSERT_NE(view.gains, nullptr) << t.layout;
        EXPECT_EQ(view.numSpeakers, t.samplingSpeakers) << t.layout;
        EXPECT_EQ(view.numRows, 64) << t.layout;

        const auto speakers = columnSpeakers(t.layout, view.numSpeakers);
        for (int j = 0; j < view.numSpeakers; ++j)
        {
            const bool isLfe =
                speaker::definitions().at(speakers[static_cast<size_t>(j)]).type == speaker::Type::lfe;
            // N counts every column, LFE included. For example, a 6-column table gives each
            // non-LFE column a W of about 0.4082, while LFE columns get 0.
            const double expectedW = isLfe ? 0.0 : 1.0 / std::sqrt(double(view.numSpeakers));
            EXPECT_NEAR(gain(view, 0, j), expectedW, 1e-7) << "layout " << t.layout << " column " << j;
            // The row loop runs only for LFE columns, whose higher-order gains must also be
            // exactly zero.
            for (int row = 1; row < 64 && isLfe; ++row)
                EXPECT_EQ(gain(view, row, j), 0.0f) << "layout " << t.layout << " row " << row;
        }
    }
}

TEST(SamplingDecoderMatrix, KnownValues)
{
    // Cube corners: every first-order gain has magnitude 1 / sqrt 8.
    for (int row = 0; row < 4; ++row)
        for (int j = 0; j < 8; ++j)
            EXPECT_NEAR(std::abs(brisel::samplingdecodermatrix::cube(row, j)), 0.35355339, 1e-6)
                << row << " " << j;

    // 5.1 left speaker at -30 degrees: sqrt(4 pi / 6) times the orthonormal first order.
    const auto& s5p1 = brisel::samplingdecodermatrix::s5p1;
    const double scale = std::sqrt(4 * pi / 6) * 0.4886025119029199;
    EXPECT_NEAR(s5p1(1, 0), scale * 0.5, 1e-6);                // Y, to the left
    EXPECT_NEAR(s5p1(3, 0), scale * std::sqrt(3.0) / 2, 1e-6); // X, to the front
    EXPECT_NEAR(s5p1(2, 0), 0.0, 1e-7);                        // Z
}

TEST(SamplingDecoderMatrix, GeneratorRejectsMismatchedLayouts)
{
    using brisel::samplingdecodermatrix::genSamplingDecodeMatrix;
    // The template arguments are the order, the column count and the sample type. The test expects
    // raw ID 0 to be absent from the catalogue, and five columns for the six-speaker 5.1 layout to
    // be rejected as a size mismatch.
    EXPECT_THROW((genSamplingDecodeMatrix<7, 6, float>(static_cast<SpeakerLayout::ID>(0))),
                 std::out_of_range);
    EXPECT_THROW((genSamplingDecodeMatrix<7, 5, float>(SpeakerLayout::surround5_1)), std::invalid_argument);
    // A first-order build must reproduce the first four rows of the order-7 quad table exactly, so
    // those rows do not depend on the order a table is generated at.
    const auto firstOrder = genSamplingDecodeMatrix<1, 4, float>(SpeakerLayout::quad);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(firstOrder(row, 2), brisel::samplingdecodermatrix::quadraphonic(row, 2)) << row;
}

//======================================================================================================
TEST(DecoderMatrixLookup, MonoAndStereoUseTheFixedMidSideMatrices)
{
    // For mono and stereo, both lookups must return the very same fixed tables.
    for (auto lookup : {brisel::getAllradMatrix, brisel::getSamplingMatrix})
    {
        const auto mono = lookup(SpeakerLayout::mono, 1);
        EXPECT_EQ(mono.gains, brisel::monoMs.data());
        EXPECT_EQ(mono.numSpeakers, 1);
        const auto stereo = lookup(SpeakerLayout::stereo, 1);
        EXPECT_EQ(stereo.gains, brisel::stereoMs.data());
        EXPECT_EQ(stereo.numSpeakers, 2);
    }
    EXPECT_EQ(brisel::monoMs(0, 0), 1.0f);
    EXPECT_EQ(brisel::stereoMs(0, 0), 0.5f);
    EXPECT_EQ(brisel::stereoMs(0, 1), 0.5f);
    // Row 0 feeds both speakers equally. Row 1 adds to speaker 0 and subtracts from speaker 1 at
    // the same 0.5 gain.
    EXPECT_EQ(brisel::stereoMs(1, 0), 0.5f);
    EXPECT_EQ(brisel::stereoMs(1, 1), -0.5f);
    // Summing magnitudes lets one check catch any nonzero entry in the higher rows.
    float rest = 0.0f;
    for (int row = 1; row < 64; ++row)
        rest += std::abs(brisel::monoMs(row, 0));
    for (int row = 2; row < 64; ++row)
        rest += std::abs(brisel::stereoMs(row, 0)) + std::abs(brisel::stereoMs(row, 1));
    EXPECT_EQ(rest, 0.0f);
}

TEST(DecoderMatrixLookup, LayoutsWithoutMatrixGiveAnEmptyView)
{
    // These raw IDs, including -1, have no table. Both lookups must return a view with null gains
    // and zero sizes for them.
    for (int id : {-1, 2, 5, 6, 7, 48, 49, 50, 51, 53, 57})
        for (auto lookup : {brisel::getAllradMatrix, brisel::getSamplingMatrix})
        {
            const auto view = lookup(static_cast<SpeakerLayout::ID>(id), 3);
            EXPECT_EQ(view.gains, nullptr) << id;
            EXPECT_EQ(view.numSpeakers, 0) << id;
            EXPECT_EQ(view.numRows, 0) << id;
        }
}

TEST(DecoderMatrixLookup, RowCountFollowsTheOrderWithinTheTable)
{
    // The row count is (order + 1)^2 capped at the table's 64 rows: order 3 gives 16, order 8
    // still gives 64, and any negative order gives 0.
    const std::pair<int, int> orderRows[] = {{0, 1}, {1, 4}, {3, 16}, {7, 64}, {8, 64}, {-1, 0}, {-5, 0}};
    for (const auto& [order, rows] : orderRows)
    {
        EXPECT_EQ(brisel::getAllradMatrix(SpeakerLayout::surround5_1, order).numRows, rows) << order;
        EXPECT_EQ(brisel::getSamplingMatrix(SpeakerLayout::surround5_1, order).numRows, rows) << order;
    }
    // Binaural reuses the cube tables by pointer in both lookups.
    EXPECT_EQ(brisel::getSamplingMatrix(SpeakerLayout::binaural, 1).gains,
              brisel::samplingdecodermatrix::cube.data());
    EXPECT_EQ(brisel::getAllradMatrix(SpeakerLayout::binaural, 1).gains, brisel::allradmatrix::cube.data());
}

} // namespace
