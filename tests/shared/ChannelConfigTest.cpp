// The speaker and layout catalogue and its queries.
#include "shared/ChannelConfig.h"
#include "shared/SceneGeometry.h"
#include "shared/threading/MemoryAllocationDetector.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <set>
#include <stdexcept>

namespace
{
using brisel::SpeakerLayout;
using ID = SpeakerLayout::ID;
namespace speaker = brisel::speaker;

// Converts a plain integer to a layout ID with no range check, so the tests can also build
// identifiers that are not in the catalogue, such as 0, 59 or -2, and check how each query reacts
// to them.
ID id(int value)
{
    return static_cast<ID>(value);
}

// Read while the program starts, before main: a catalogue value that itself waited for start-up code
// would still be unset here.
const juce::Vector3D<double> cubeTopCornerAtStartUp =
    brisel::speaker::definitions().at(brisel::speaker::cubeTopFrontRight).position;

//======================================================================================================
// Speakers: written down again from the catalogue's definition (ID, label, LFE, azimuth, elevation; NaN =
// none).
struct SpeakerRow
{
    int id;
    const char* label;
    bool isLfe;
    // Degrees, negative to the left and positive to the right (x = cos e · sin a below). NaN marks
    // a speaker with no direction, which the catalogue stores at the origin.
    double azimuth;
    double elevation;
};

// Used as the "no direction" marker. The loop tests it with std::isnan, because NaN never compares
// equal, even to itself.
const double none = std::nan("");
const double cubeUp = 35.26438968275465; // arcsin(1/sqrt 3) in degrees

// Row i describes speaker i, so the array's order is the speaker ID. Rows 56 and 57 are the only
// LFE speakers. Rows 10, 56 and 57 carry no direction.
const SpeakerRow speakerRows[] = {
    {0, "L", false, -30, 0},          {1, "R", false, 30, 0},          {2, "C", false, 0, 0},
    {3, "B", false, 180, 0},          {4, "Ls", false, -110, 0},       {5, "Rs", false, 110, 0},
    {6, "Ls", false, -135, 0},        {7, "Rs", false, 135, 0},        {8, "SL", false, -90, 0},
    {9, "SR", false, 90, 0},          {10, "C", false, none, none},    {11, "LC", false, -15, 0},
    {12, "RC", false, 15, 0},         {13, "L", false, -45, 0},        {14, "R", false, 45, 0},
    {15, "L", false, -72, 0},         {16, "R", false, 72, 0},         {17, "Ls", false, -144, 0},
    {18, "Rs", false, 144, 0},        {19, "L", false, -30, 0},        {20, "R", false, 30, 0},
    {21, "SL", false, -90, 0},        {22, "SR", false, 90, 0},        {23, "Ls", false, -150, 0},
    {24, "Rs", false, 150, 0},        {25, "Lw", false, -55, 0},       {26, "Rw", false, 55, 0},
    {27, "BFL", false, -45, -cubeUp}, {28, "BFR", false, 45, -cubeUp}, {29, "BRL", false, -135, -cubeUp},
    {30, "BRR", false, 135, -cubeUp}, {31, "TFL", false, -45, cubeUp}, {32, "TFR", false, 45, cubeUp},
    {33, "TRL", false, -135, cubeUp}, {34, "TRR", false, 135, cubeUp}, {35, "TFL", false, -45, 40},
    {36, "TFR", false, 45, 40},       {37, "TBL", false, -135, 40},    {38, "TBR", false, 135, 40},
    {39, "Top", false, 0, 90},        {40, "TFC", false, 0, 40},       {41, "TFL", false, -30, 35},
    {42, "TFR", false, 30, 35},       {43, "TBL", false, -110, 35},    {44, "TBR", false, 110, 35},
    {45, "TFC", false, 0, 35},        {46, "TSL", false, -90, 40},     {47, "TSR", false, 90, 40},
    {48, "Ls", false, -150, 0},       {49, "Rs", false, 150, 0},       {50, "LC", false, -22.5, 0},
    {51, "RC", false, 22.5, 0},       {52, "TB", false, 180, 40},      {53, "BFC", false, 0, -30},
    {54, "BFL", false, -45, -30},     {55, "BFR", false, 45, -30},     {56, "LFE", true, none, none},
    {57, "LFE", true, none, none},
};

// IDs 0 to 57 must each occur exactly once, and at() must throw std::out_of_range just past both
// ends. A bad speaker ID therefore raises an exception instead of yielding a default entry.
TEST(SpeakerDefinitions, HoldsExactlyTheFiftyEightSpeakers)
{
    const auto& table = speaker::definitions();
    EXPECT_EQ(table.size(), 58u);
    for (int i = 0; i < 58; ++i)
        EXPECT_EQ(table.count(static_cast<speaker::ID>(i)), 1u) << i;
    EXPECT_THROW(table.at(static_cast<speaker::ID>(58)), std::out_of_range);
    EXPECT_THROW(table.at(static_cast<speaker::ID>(-1)), std::out_of_range);
}

TEST(SpeakerDefinitions, EverySpeakerHasItsLabelTypeAndDirection)
{
    const auto& table = speaker::definitions();
    // ASSERT rather than EXPECT: a row table of the wrong length would otherwise let the loop
    // silently check fewer speakers than the catalogue holds.
    ASSERT_EQ(std::size(speakerRows), 58u);

    for (const auto& row : speakerRows)
    {
        SCOPED_TRACE(row.id);
        const auto& info = table.at(static_cast<speaker::ID>(row.id));
        EXPECT_EQ(info.label, juce::String(row.label));
        EXPECT_EQ(info.type, row.isLfe ? speaker::Type::lfe : speaker::Type::fullRange);

        // Directionless speakers must sit exactly at the origin, not merely near it, so the zero
        // checks use EXPECT_EQ.
        if (std::isnan(row.azimuth))
        {
            EXPECT_EQ(info.position.x, 0.0);
            EXPECT_EQ(info.position.y, 0.0);
            EXPECT_EQ(info.position.z, 0.0);
            continue;
        }

        // Against the exact trigonometry: the rational approximations are off by at most ~1e-4 in the
        // range used (worst near 180 degrees).
        const auto a = juce::degreesToRadians(row.azimuth);
        const auto e = juce::degreesToRadians(row.elevation);
        // Worked example for speaker 0 at (-30°, 0°): x = cos 0 · sin(-30°) = -0.5, y = cos 0 ·
        // cos(-30°) ≈ 0.866, z = 0. Azimuth 0 therefore points along +y and negative azimuth to
        // -x.
        EXPECT_NEAR(info.position.x, std::cos(e) * std::sin(a), 2e-4);
        EXPECT_NEAR(info.position.y, std::cos(e) * std::cos(a), 2e-4);
        EXPECT_NEAR(info.position.z, std::sin(e), 2e-4);

        // And the stored values are exactly those of the specified approximations.
        using Fm = juce::dsp::FastMathApproximations;
        // The 1e-14 tolerance pins the stored values to juce's FastMathApproximations. A catalogue
        // built with exact std::sin/std::cos would pass the 2e-4 check above but fail here
        // wherever the approximation differs.
        EXPECT_NEAR(info.position.x, Fm::cos(e) * Fm::sin(a), 1e-14);
        EXPECT_NEAR(info.position.y, Fm::cos(e) * Fm::cos(a), 1e-14);
        EXPECT_NEAR(info.position.z, Fm::sin(e), 1e-14);
    }
}

// Pins the approximation's largest error, at 180 degrees. The back speaker gets a small nonzero x,
// and its |y| exceeds 1. Code must therefore not assume catalogue positions are exact unit
// vectors, or that a rear centre speaker has x == 0.
TEST(SpeakerDefinitions, RearSpeakersCarryTheApproximationError)
{
    const auto& table = speaker::definitions();
    const auto& back = table.at(speaker::back).position; // speaker 3
    EXPECT_NEAR(back.x, -1.1099000902e-05, 1e-15);
    EXPECT_NEAR(back.y, -1.0000735083, 1e-10);
    EXPECT_EQ(back.z, 0.0);

    const auto& topBack = table.at(speaker::topBack).position; // speaker 52
    EXPECT_NEAR(topBack.x, -8.502328e-06, 1e-12);
    EXPECT_NEAR(topBack.y, -0.766100754, 1e-9);
    EXPECT_NEAR(topBack.z, 0.642787610, 1e-9);
}

// Labels are not unique: IDs 0, 13, 15 and 19 all read "L", and leftSurround and leftSurround135
// share "Ls" but differ in position. Anything that must tell speakers apart has to key on the ID,
// not the label.
TEST(SpeakerDefinitions, SpeakersWithTheSameLabelStayDistinct)
{
    const auto& table = speaker::definitions();
    for (int s : {0, 13, 15, 19})
        EXPECT_EQ(table.at(static_cast<speaker::ID>(s)).label, "L");
    EXPECT_NE(table.at(speaker::leftSurround).position.x, table.at(speaker::leftSurround135).position.x);
}

//======================================================================================================
// Layouts: ID, label, channel count, LFE count, written down again from the catalogue's definition.
struct LayoutRow
{
    // -1 is the invalid marker with zero channels; 0 is not a layout ID.
    int id;
    const char* label;
    int channels;
    int lfe;
};

// Ordered by ID. IDs 1 and 2 are both labelled "Mono", and getID tells them apart only by
// direction. Ambisonic rows have (order + 1)² channels, e.g. 3rd order: 4² = 16, 7th order: 8² =
// 64.
const LayoutRow layoutRows[] = {
    {-1, "Invalid", 0, 0},
    {1, "Mono", 1, 0},
    {2, "Mono", 1, 0},
    {3, "Stereo", 2, 0},
    {4, "Binaural(HPL)", 2, 0},
    {5, "LCR", 3, 0},
    {6, "LRS", 3, 0},
    {7, "LRCS", 4, 0},
    {8, "Quad", 4, 0},
    {9, "5.0ch", 5, 0},
    {10, "Pentagonal", 5, 0},
    {11, "5.1ch", 6, 1},
    {12, "6.0ch", 6, 0},
    {13, "6.0ch(Music)", 6, 0},
    {14, "Hexagonal", 6, 0},
    {15, "6.1ch", 7, 1},
    {16, "6.1ch(Music)", 7, 1},
    {17, "7.0ch", 7, 0},
    {18, "7.0ch(SDDS)", 7, 0},
    {19, "7.1ch", 8, 1},
    {20, "7.1ch(SDDS)", 8, 1},
    {21, "Octagonal", 8, 0},
    {22, "8ch Cube", 8, 0},
    {23, "5.0.4ch", 9, 0},
    {24, "5.1.4ch", 10, 1},
    {25, "7.0.4ch", 11, 0},
    {26, "7.1.4ch", 12, 1},
    {27, "7.0.2ch", 9, 0},
    {28, "7.1.2ch", 10, 1},
    {29, "5.0.5ch", 10, 0},
    {30, "5.1.5ch", 11, 1},
    {31, "7.0.5ch", 12, 0},
    {32, "7.1.5ch", 13, 1},
    {33, "7.0.6ch", 13, 0},
    {34, "7.1.6ch", 14, 1},
    {35, "9.0ch", 9, 0},
    {36, "9.1ch", 10, 1},
    {37, "9.0.4ch", 13, 0},
    {38, "9.1.4ch", 14, 1},
    {39, "9.0.6ch", 15, 0},
    {40, "9.1.6ch", 16, 1},
    {41, "Auro 5.1.4ch", 10, 1},
    {42, "Auro 5.1.5ch", 11, 1},
    {43, "Auro 5.1.6ch", 12, 1},
    {44, "Auro 7.1.4ch", 12, 1},
    {45, "Auro 7.1.5ch", 13, 1},
    {46, "Auro 7.1.6ch", 14, 1},
    {47, "22.2ch", 24, 2},
    {48, "1st Order Ambisonic(FuMa)", 4, 0},
    {49, "2nd Order Ambisonic(FuMa)", 9, 0},
    {50, "3rd Order Ambisonic(FuMa)", 16, 0},
    {51, "1st Order Ambisonic", 4, 0},
    {52, "2nd Order Ambisonic", 9, 0},
    {53, "3rd Order Ambisonic", 16, 0},
    {54, "4th Order Ambisonic", 25, 0},
    {55, "5th Order Ambisonic", 36, 0},
    {56, "6th Order Ambisonic", 49, 0},
    {57, "7th Order Ambisonic", 64, 0},
    {58, "Binaural(HRTF)", 2, 0},
};

// The ID range is not contiguous: 0 and 59 are absent, so the catalogue runs from -1, then 1 to
// 58.
TEST(LayoutDefs, HoldsExactlyTheFiftyNineLayouts)
{
    ASSERT_EQ(std::size(layoutRows), 59u);
    const auto& table = brisel::layoutDefs();
    EXPECT_EQ(table.size(), 59u);
    for (const auto& row : layoutRows)
        EXPECT_EQ(table.count(id(row.id)), 1u) << row.id;
    EXPECT_EQ(table.count(id(0)), 0u);
    EXPECT_EQ(table.count(id(59)), 0u);
}

// The full-range count must equal channels minus LFE; for 22.2ch that is 24 - 2 = 22.
TEST(LayoutDefs, EveryLayoutHasItsLabelAndChannelCounts)
{
    for (const auto& row : layoutRows)
    {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(SpeakerLayout::getLabel(id(row.id)), juce::String(row.label));
        EXPECT_EQ(SpeakerLayout::getNumChannels(id(row.id)), row.channels);
        EXPECT_EQ(SpeakerLayout::getNumLFEChannels(id(row.id)), row.lfe);
        EXPECT_EQ(SpeakerLayout::getNumFullRangeChannels(id(row.id)), row.channels - row.lfe);

        const auto& layout = brisel::layoutDefs().at(id(row.id));
        // Ambisonic layouts and the invalid marker list no speakers, even though the ambisonic
        // ones report channels (16 for 3rd order). Channel count and speaker-list length agree
        // only for loudspeaker layouts.
        if (SpeakerLayout::isAmbisonic(id(row.id)) || row.id == -1)
        {
            EXPECT_TRUE(layout.speakers.empty());
            EXPECT_TRUE(SpeakerLayout::getInitialSpeakerLayout(id(row.id)).empty());
        }
        else
        {
            EXPECT_EQ((int)layout.speakers.size(), row.channels);
            EXPECT_EQ((int)SpeakerLayout::getInitialSpeakerLayout(id(row.id)).size(), row.channels);
            // A layout never uses a speaker twice, and every speaker exists.
            EXPECT_EQ(std::set<speaker::ID>(layout.speakers.begin(), layout.speakers.end()).size(),
                      layout.speakers.size());
            // Every listed speaker must exist, so looking up a layout's speakers with at() in the
            // speaker catalogue cannot throw.
            for (auto s : layout.speakers)
                EXPECT_EQ(speaker::definitions().count(s), 1u);
        }
    }
}

// A layout's speaker list is also its channel order, e.g. 5.1ch is L, R, C, LFE, Ls, Rs (0, 1, 2,
// 56, 4, 5). Reordering a list changes which audio channel feeds which speaker.
TEST(LayoutDefs, ChannelOrdersOfSelectedLayouts)
{
    using V = std::vector<speaker::ID>;
    // Takes a copy of the speaker list; at() throws for an ID not in the table.
    const auto speakers = [](int layout) { return brisel::layoutDefs().at(id(layout)).speakers; };
    const auto v = [](std::initializer_list<int> ids)
    {
        V result;
        for (auto i : ids)
            result.push_back(static_cast<speaker::ID>(i));
        return result;
    };
    EXPECT_EQ(speakers(1), v({2}));
    // Mono output (1) uses the front centre speaker 2. Mono input (2) uses speaker 10, the
    // directionless centre at the origin.
    EXPECT_EQ(speakers(2), v({10}));
    EXPECT_EQ(speakers(3), v({0, 1}));
    // Binaural(HPL) reuses the stereo pair of speakers 0 and 1.
    EXPECT_EQ(speakers(4), v({0, 1}));
    EXPECT_EQ(speakers(11), v({0, 1, 2, 56, 4, 5}));
    EXPECT_EQ(speakers(19), v({0, 1, 2, 56, 8, 9, 6, 7}));
    EXPECT_EQ(speakers(22), v({27, 28, 29, 30, 31, 32, 33, 34}));
    EXPECT_EQ(speakers(46), v({0, 1, 2, 56, 4, 5, 48, 49, 41, 42, 43, 44, 39, 45}));
    // 22.2ch is the only layout here using both LFE speakers: 56 as channel 4 and 57 as channel
    // 10.
    EXPECT_EQ(speakers(47),
              v({13, 14, 2, 56, 6, 7, 50, 51, 3, 57, 8, 9, 35, 36, 40, 39, 37, 38, 46, 47, 52, 53, 54, 55}));
}

// The index encodes the corner: an odd index is right (x > 0), bit 1 set is rear (y < 0), and an
// index of 4 or more is top. For example, i = 5 gives 5 % 2 = 1 (right), (5 / 2) % 2 = 0 (front)
// and 5 ≥ 4 (top).
TEST(LayoutDefs, CubeIsTheOctacubeOrder)
{
    // front-left-bottom, front-right-bottom, rear-left-bottom, rear-right-bottom, then the top four.
    const auto positions = SpeakerLayout::getInitialSpeakerLayout(SpeakerLayout::cube8ch);
    ASSERT_EQ(positions.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(positions[i].x > 0, i % 2 == 1);
        EXPECT_EQ(positions[i].y > 0, (i / 2) % 2 == 0);
        EXPECT_EQ(positions[i].z > 0, i >= 4);
        // Every coordinate of a cube corner on the unit sphere has magnitude 1/√3 ≈ 0.577. The
        // 1e-4 tolerance absorbs the approximation error.
        EXPECT_NEAR(std::abs(positions[i].x), 1.0 / std::sqrt(3.0), 1e-4);
        EXPECT_NEAR(std::abs(positions[i].y), 1.0 / std::sqrt(3.0), 1e-4);
        EXPECT_NEAR(std::abs(positions[i].z), 1.0 / std::sqrt(3.0), 1e-4);
    }
}

TEST(LayoutDefs, CubeCornersAreSetBeforeAnyStartUpCodeReadsThem)
{
    // static_assert turns this into a build failure: if the elevation stopped being a compile-time
    // constant, this file would not compile.
    static_assert(brisel::scene::cubeCornerElevation > 0.6154 && brisel::scene::cubeCornerElevation < 0.6155,
                  "the cube's elevation is a compile-time constant");
    // Exact equality means the constant must be computed as asin(1/√3) and not written as a
    // differently rounded literal.
    EXPECT_EQ(brisel::scene::cubeCornerElevation, std::asin(1.0 / std::sqrt(3.0)));
    const auto now = speaker::definitions().at(speaker::cubeTopFrontRight).position;
    EXPECT_NEAR(cubeTopCornerAtStartUp.z, 1.0 / std::sqrt(3.0), 1e-4);
    // The corner read during start-up must equal the one read now bit for bit, so the catalogue
    // never holds two different values for it.
    EXPECT_EQ(cubeTopCornerAtStartUp.x, now.x);
    EXPECT_EQ(cubeTopCornerAtStartUp.y, now.y);
    EXPECT_EQ(cubeTopCornerAtStartUp.z, now.z);
}

//======================================================================================================
TEST(SpeakerLayoutQueries, AmbisonicClassificationAndOrder)
{
    // The range includes IDs outside the catalogue (-2, 0, 59, 60). These queries return false or
    // -1 for them instead of throwing, unlike getNumChannels.
    for (int i = -2; i <= 60; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(SpeakerLayout::isAmbisonic(id(i)), i >= 48 && i <= 57);
        EXPECT_EQ(SpeakerLayout::isFuMa(id(i)), i >= 48 && i <= 50);
        // FuMa IDs 48 to 50 give i - 47 (48 → 1). IDs 51 to 57 give i - 50 (57 → 7). Every other
        // ID gives -1.
        const int expectedOrder = (i >= 48 && i <= 50) ? i - 47 : (i >= 51 && i <= 57) ? i - 50 : -1;
        EXPECT_EQ(SpeakerLayout::getNumAmbisonicOrder(id(i)), expectedOrder);
    }
}

TEST(SpeakerLayoutQueries, DocumentedEdgeCases)
{
    EXPECT_EQ(SpeakerLayout::getNumChannels(id(47)), 24);
    EXPECT_EQ(SpeakerLayout::getNumLFEChannels(id(47)), 2);
    EXPECT_EQ(SpeakerLayout::getNumFullRangeChannels(id(47)), 22);

    EXPECT_EQ(SpeakerLayout::getNumChannels(id(57)), 64);
    EXPECT_EQ(SpeakerLayout::getNumChannels(id(-1)), 0);
    // -1 is a real entry with 0 channels, while 0 is unknown and throws.
    EXPECT_THROW(SpeakerLayout::getNumChannels(id(0)), std::out_of_range);

    EXPECT_EQ(SpeakerLayout::getNumAmbisonicOrder(id(47)), -1);
    // Non-ambisonic layouts, including the binaural layout 58 right after the ambisonic block,
    // report order -1.
    EXPECT_EQ(SpeakerLayout::getNumAmbisonicOrder(id(58)), -1);
}

TEST(SpeakerLayoutQueries, BothHeadphoneOutputsAreBinaural)
{
    // Both headphone layouts, 4 and 58, are binaural; unknown IDs return false rather than
    // throwing.
    for (int i = -2; i <= 60; ++i)
        EXPECT_EQ(SpeakerLayout::isBinaural(id(i)), i == 4 || i == 58) << i;
}

TEST(SpeakerLayoutQueries, UnknownIdentifiersThrow)
{
    // Covers the gap at 0, the first ID past the end, an ID below the invalid marker, and a
    // far-off value.
    for (int bad : {0, 59, -2, 1000})
    {
        SCOPED_TRACE(bad);
        EXPECT_THROW(SpeakerLayout::getNumChannels(id(bad)), std::out_of_range);
        EXPECT_THROW(SpeakerLayout::getNumLFEChannels(id(bad)), std::out_of_range);
        EXPECT_THROW(SpeakerLayout::getNumFullRangeChannels(id(bad)), std::out_of_range);
        EXPECT_THROW(SpeakerLayout::getLabel(id(bad)), std::out_of_range);
        EXPECT_THROW(SpeakerLayout::getInitialSpeakerLayout(id(bad)), std::out_of_range);
        EXPECT_THROW(brisel::layoutDefs().at(id(bad)), std::out_of_range);
    }
}

// One label lookup: the label, the direction, and the expected ID, with -1 meaning no match.
struct GetIdCase
{
    const char* label;
    SpeakerLayout::IOType io;
    int expected;
};

TEST(SpeakerLayoutQueries, GetIdFromLabel)
{
    // Matching is exact and case-sensitive: "mono" and "Stereo " with a trailing space return -1,
    // as do "" and "Invalid". The direction only matters for the shared "Mono" label.
    const GetIdCase cases[] = {
        {"Mono", SpeakerLayout::input, 2},
        {"Mono", SpeakerLayout::output, 1},
        {"mono", SpeakerLayout::output, -1},
        {"mono", SpeakerLayout::input, -1},
        {"Binaural(HPL)", SpeakerLayout::input, 4},
        {"Binaural(HPL)", SpeakerLayout::output, 4},
        {"Binaural(HRTF)", SpeakerLayout::output, 58},
        {"Binaural(HRTF)", SpeakerLayout::input, 58},
        {"Stereo", SpeakerLayout::input, 3},
        {"Stereo", SpeakerLayout::output, 3},
        {"22.2ch", SpeakerLayout::output, 47},
        {"8ch Cube", SpeakerLayout::input, 22},
        {"Invalid", SpeakerLayout::input, -1},
        {"", SpeakerLayout::input, -1},
        {"Stereo ", SpeakerLayout::input, -1},
        {"7th Order Ambisonic", SpeakerLayout::input, 57},
        {"1st Order Ambisonic(FuMa)", SpeakerLayout::output, 48},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SpeakerLayout::getID(c.label, c.io), id(c.expected));
        // Called once with the C string and once with a juce::String, so both argument forms must
        // give the same ID.
        EXPECT_EQ(SpeakerLayout::getID(juce::String(c.label), c.io), id(c.expected));
    }
}

TEST(SpeakerLayoutQueries, GetIdRoundTripsEveryLabel)
{
    for (const auto& row : layoutRows)
    {
        SCOPED_TRACE(row.id);
        const auto label = SpeakerLayout::getLabel(id(row.id));
        // "Mono" is the one label shared by two layouts, so it round-trips only in the direction
        // that owns each ID: output for 1, input for 2.
        if (row.id == 1)
            EXPECT_EQ(SpeakerLayout::getID(label, SpeakerLayout::output), id(1));
        else if (row.id == 2)
            EXPECT_EQ(SpeakerLayout::getID(label, SpeakerLayout::input), id(2));
        else
        {
            // "Invalid" maps to -1 as well, which is its own id.
            EXPECT_EQ(SpeakerLayout::getID(label, SpeakerLayout::input), id(row.id));
            EXPECT_EQ(SpeakerLayout::getID(label, SpeakerLayout::output), id(row.id));
        }
    }
}

TEST(SpeakerLayoutQueries, SupportedLists)
{
    const std::set<ID> in{id(2), id(3)};
    // The direct headphone output is appended, so every earlier choice keeps its index.
    const std::set<ID> out{id(1), id(3), id(4), id(58)};
    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigList(SpeakerLayout::input), in);
    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigList(SpeakerLayout::output), out);
    EXPECT_EQ(brisel::getSupportedInputChannelConfigList(), in);
    EXPECT_EQ(brisel::getSupportedOutputChannelConfigList(), out);

    // The output list is 1, 3, 4, 58, so binaural 4 sits at index 2 and 58 at index 3. IDs absent
    // from a direction's list, including -1 and the unsupported 22, give -1.
    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIndexById(id(4), SpeakerLayout::output), 2);
    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIndexById(id(58), SpeakerLayout::output), 3);
    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIndexById(id(58), SpeakerLayout::input), -1);
    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIndexById(id(4), SpeakerLayout::input), -1);
    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIdByIndex(1, SpeakerLayout::input), id(3));

    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIndexById(id(2), SpeakerLayout::input), 0);
    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIndexById(id(3), SpeakerLayout::input), 1);
    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIndexById(id(1), SpeakerLayout::input), -1);
    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIndexById(id(1), SpeakerLayout::output), 0);
    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIndexById(id(3), SpeakerLayout::output), 1);
    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIndexById(id(2), SpeakerLayout::output), -1);
    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIndexById(id(-1), SpeakerLayout::output), -1);
    EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIndexById(id(22), SpeakerLayout::output), -1);

    // Index-to-ID and ID-to-index lookups must be exact inverses over every position of each list.
    for (auto io : {SpeakerLayout::input, SpeakerLayout::output})
    {
        int index = 0;
        for (auto layout : SpeakerLayout::getSupportedChannelConfigList(io))
        {
            EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIdByIndex(index, io), layout);
            EXPECT_EQ(SpeakerLayout::getSupportedChannelConfigIndexById(layout, io), index);
            ++index;
        }
    }
}

TEST(SpeakerLayoutQueries, AvailableConfigs)
{
    // Returns every layout with at most n channels, never the invalid marker. For n = 2 that is
    // both monos, stereo and both binaurals. For n = 4 it adds LCR, LRS, LRCS, Quad and the two
    // 1st-order ambisonic layouts. For n = 64 it is all 58 real layouts.
    EXPECT_EQ(SpeakerLayout::getAvailableConfigs(0), std::set<ID>{});
    EXPECT_EQ(SpeakerLayout::getAvailableConfigs(1), (std::set<ID>{id(1), id(2)}));
    EXPECT_EQ(SpeakerLayout::getAvailableConfigs(2), (std::set<ID>{id(1), id(2), id(3), id(4), id(58)}));
    EXPECT_EQ(SpeakerLayout::getAvailableConfigs(4),
              (std::set<ID>{id(1), id(2), id(3), id(4), id(5), id(6), id(7), id(8), id(48), id(51), id(58)}));
    // All but the invalid marker.
    EXPECT_EQ(SpeakerLayout::getAvailableConfigs(64).size(), 58u);
    EXPECT_EQ(SpeakerLayout::getAvailableConfigs(64).count(id(-1)), 0u);

    // True only if some layout has exactly n channels: 15 (9.0.6ch), 24 (22.2ch) and 64 exist,
    // while 17 and 65 do not, even though layouts with fewer channels do.
    EXPECT_TRUE(SpeakerLayout::isAvailableChannels(15));
    EXPECT_FALSE(SpeakerLayout::isAvailableChannels(17));
    EXPECT_TRUE(SpeakerLayout::isAvailableChannels(64));
    EXPECT_FALSE(SpeakerLayout::isAvailableChannels(0)); // only -1 has 0 channels
    EXPECT_TRUE(SpeakerLayout::isAvailableChannels(24));
    EXPECT_FALSE(SpeakerLayout::isAvailableChannels(65));
}

TEST(SpeakerLayoutQueries, InitialSpeakerLayouts)
{
    // Mono input uses the directionless speaker, so its single position is the origin. Mono output
    // points straight ahead, at y = 1.
    const auto mono = SpeakerLayout::getInitialSpeakerLayout(id(2));
    ASSERT_EQ(mono.size(), 1u);
    EXPECT_EQ(mono[0].x, 0.0);
    EXPECT_EQ(mono[0].y, 0.0);
    EXPECT_EQ(mono[0].z, 0.0);

    const auto monoOut = SpeakerLayout::getInitialSpeakerLayout(id(1));
    ASSERT_EQ(monoOut.size(), 1u);
    EXPECT_NEAR(monoOut[0].y, 1.0, 1e-12);

    // Stereo at ±30°: x = sin(±30°) = ±0.5, y = cos 30° ≈ 0.866, z = 0.
    const auto stereo = SpeakerLayout::getInitialSpeakerLayout(id(3));
    ASSERT_EQ(stereo.size(), 2u);
    EXPECT_NEAR(stereo[0].x, -0.5, 1e-4);
    EXPECT_NEAR(stereo[0].y, 0.866, 1e-3);
    EXPECT_EQ(stereo[0].z, 0.0);
    EXPECT_NEAR(stereo[1].x, 0.5, 1e-4);
    EXPECT_NEAR(stereo[1].y, 0.866, 1e-3);
    EXPECT_EQ(stereo[1].z, 0.0);

    // Ambisonic and invalid layouts have no initial speaker positions.
    EXPECT_TRUE(SpeakerLayout::getInitialSpeakerLayout(id(51)).empty());
    EXPECT_TRUE(SpeakerLayout::getInitialSpeakerLayout(id(-1)).empty());
}

TEST(ChannelIOTest, EqualityComparesBothFields)
{
    // a and b are equal; c differs only in input and d only in output, so each field alone must
    // break equality.
    const brisel::ChannelIO a{SpeakerLayout::monoInput, SpeakerLayout::binaural};
    const brisel::ChannelIO b{SpeakerLayout::monoInput, SpeakerLayout::binaural};
    const brisel::ChannelIO c{SpeakerLayout::stereo, SpeakerLayout::binaural};
    const brisel::ChannelIO d{SpeakerLayout::monoInput, SpeakerLayout::stereo};
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(a != c);
    EXPECT_FALSE(a == d);
    EXPECT_TRUE(a != d);

    const brisel::ChannelIO defaults;
    EXPECT_EQ(defaults.input, SpeakerLayout::invalid);
    EXPECT_EQ(defaults.output, SpeakerLayout::invalid);
    // Pins the layout of ChannelIO to two 4-byte IDs and bytewise copying. Adding a field or
    // widening ID fails the build here.
    static_assert(sizeof(brisel::ChannelIO) == 8);
    static_assert(sizeof(SpeakerLayout::ID) == 4);
    static_assert(std::is_trivially_copyable_v<brisel::ChannelIO>);
}

//======================================================================================================
// The audio-thread queries must not touch the heap (once the tables exist).
int allocationCount = 0;
// Passed to the detector as its callback. It counts each reported allocation instead of stopping,
// so the test can assert on the total afterwards.
void countAllocation()
{
    ++allocationCount;
}

TEST(SpeakerLayoutQueries, AudioThreadQueriesDoNotAllocate)
{
    (void)brisel::layoutDefs(); // tables are built before audio starts
    (void)speaker::definitions();
    // The labels are built before detection starts, because constructing a non-empty juce::String
    // allocates.
    const juce::String stereoLabel("Stereo");
    const juce::String binauralLabel("Binaural(HPL)");

    // Reset just before the checked block, so only allocations reported while it runs are counted.
    allocationCount = 0;
    int sum = 0;
    {
        brisel::ScopedMemoryAllocationDetector detector(&countAllocation);
        for (const auto& row : layoutRows)
        {
            sum += SpeakerLayout::getNumChannels(id(row.id));
            sum += SpeakerLayout::getNumLFEChannels(id(row.id));
            // Runs over every layout, including the invalid marker, so each table entry's label
            // and counts are read.
            sum += SpeakerLayout::getLabel(id(row.id)).length();
        }
        sum += (int)SpeakerLayout::getID(stereoLabel, SpeakerLayout::input);
        sum += (int)SpeakerLayout::getID(binauralLabel, SpeakerLayout::output);
        sum += (int)SpeakerLayout::getID("Mono", SpeakerLayout::output);
        // A lookup that finds nothing must not allocate either.
        sum += (int)SpeakerLayout::getID("no such layout", SpeakerLayout::output);
        sum +=
            SpeakerLayout::getSupportedChannelConfigIndexById(SpeakerLayout::binaural, SpeakerLayout::output);
        sum += (int)SpeakerLayout::getSupportedChannelConfigIdByIndex(0, SpeakerLayout::input);
        sum += SpeakerLayout::isAvailableChannels(15) ? 1 : 0;
    }
    EXPECT_EQ(allocationCount, 0);
    // The results feed a sum that is checked, so every call inside the block contributes to an
    // asserted value.
    EXPECT_GT(sum, 0);

    // The detector does see heap use (sanity check of the check).
    allocationCount = 0;
    {
        brisel::ScopedMemoryAllocationDetector detector(&countAllocation);
        // getAvailableConfigs(4) fills a std::set with 11 IDs, which allocates nodes. A zero count
        // here would mean the detector reports nothing, and the zero above would prove nothing.
        sum += (int)SpeakerLayout::getAvailableConfigs(4).size();
    }
    EXPECT_GT(allocationCount, 0);
}

} // namespace
