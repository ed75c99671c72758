#pragma once

// The catalogue of speakers and channel configurations (speaker layouts).
//
// Positions are juce::Vector3D<double> in the scene's axes and angles (shared/SceneGeometry.h). Speaker
// directions are computed from azimuth and elevation with juce::dsp::FastMathApproximations::sin/cos in
// double, so the vectors are slightly off unit length near 180 degrees azimuth.
//
// Both tables (speaker::definitions(), layoutDefs()) are guarded statics, built once on first use and
// never changed afterwards; every query may be called from any thread. getNumChannels, getID and
// getLabel do not allocate and may run on the audio thread (after the tables were built once, which
// the processor's constructor does). Lookups of identifiers that are not in a table throw
// std::out_of_range.

#include <juce_core/juce_core.h>
#include <juce_opengl/juce_opengl.h> // juce::Vector3D

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

namespace brisel
{

namespace speaker
{

/** Speaker identifiers, 0 to 57. The numbers are binding, the names are descriptive only. Labels repeat
    between speakers (see the table in ChannelConfig.cpp); speakers with the same label at different
    angles are different speakers. */
enum ID : int32_t
{
    left = 0,                  // "L"    -30, 0
    right = 1,                 // "R"     30, 0
    centre = 2,                // "C"      0, 0
    back = 3,                  // "B"    180, 0
    leftSurround = 4,          // "Ls"  -110, 0
    rightSurround = 5,         // "Rs"   110, 0
    leftSurround135 = 6,       // "Ls"  -135, 0
    rightSurround135 = 7,      // "Rs"   135, 0
    sideLeft = 8,              // "SL"   -90, 0
    sideRight = 9,             // "SR"    90, 0
    centreNoDirection = 10,    // "C"   no direction (mono input), position (0, 0, 0)
    leftCentre = 11,           // "LC"   -15, 0
    rightCentre = 12,          // "RC"    15, 0
    left45 = 13,               // "L"    -45, 0
    right45 = 14,              // "R"     45, 0
    left72 = 15,               // "L"    -72, 0
    right72 = 16,              // "R"     72, 0
    leftSurround144 = 17,      // "Ls"  -144, 0
    rightSurround144 = 18,     // "Rs"   144, 0
    hexLeft = 19,              // "L"    -30, 0
    hexRight = 20,             // "R"     30, 0
    hexSideLeft = 21,          // "SL"   -90, 0
    hexSideRight = 22,         // "SR"    90, 0
    hexLeftSurround = 23,      // "Ls"  -150, 0
    hexRightSurround = 24,     // "Rs"   150, 0
    leftWide = 25,             // "Lw"   -55, 0
    rightWide = 26,            // "Rw"    55, 0
    cubeBottomFrontLeft = 27,  // "BFL"  -45, -asin(1/sqrt 3)
    cubeBottomFrontRight = 28, // "BFR"   45, -asin(1/sqrt 3)
    cubeBottomRearLeft = 29,   // "BRL" -135, -asin(1/sqrt 3)
    cubeBottomRearRight = 30,  // "BRR"  135, -asin(1/sqrt 3)
    cubeTopFrontLeft = 31,     // "TFL"  -45, asin(1/sqrt 3)
    cubeTopFrontRight = 32,    // "TFR"   45, asin(1/sqrt 3)
    cubeTopRearLeft = 33,      // "TRL" -135, asin(1/sqrt 3)
    cubeTopRearRight = 34,     // "TRR"  135, asin(1/sqrt 3)
    topFrontLeft = 35,         // "TFL"  -45, 40
    topFrontRight = 36,        // "TFR"   45, 40
    topBackLeft = 37,          // "TBL" -135, 40
    topBackRight = 38,         // "TBR"  135, 40
    top = 39,                  // "Top"    0, 90
    topFrontCentre = 40,       // "TFC"    0, 40
    auroTopFrontLeft = 41,     // "TFL"  -30, 35
    auroTopFrontRight = 42,    // "TFR"   30, 35
    auroTopBackLeft = 43,      // "TBL" -110, 35
    auroTopBackRight = 44,     // "TBR"  110, 35
    auroTopFrontCentre = 45,   // "TFC"    0, 35
    topSideLeft = 46,          // "TSL"  -90, 40
    topSideRight = 47,         // "TSR"   90, 40
    leftRearSurround = 48,     // "Ls"  -150, 0
    rightRearSurround = 49,    // "Rs"   150, 0
    leftCentre22 = 50,         // "LC"  -22.5, 0
    rightCentre22 = 51,        // "RC"   22.5, 0
    topBack = 52,              // "TB"   180, 40
    bottomFrontCentre = 53,    // "BFC"   0, -30
    bottomFrontLeft = 54,      // "BFL"  -45, -30
    bottomFrontRight = 55,     // "BFR"   45, -30
    lfe = 56,                  // "LFE"  no direction
    lfe2 = 57                  // "LFE"  no direction
};

/** Speaker type. */
enum class Type : int32_t
{
    fullRange = 0,
    lfe = 1
};

/** One speaker: direction (unit length up to the sin/cos approximation, (0, 0, 0) for speakers without
    a direction), short display label, type. */
struct Info
{
    juce::Vector3D<double> position;
    juce::String label;
    Type type = Type::fullRange;
};

/** The 58 speakers (IDs 0 to 57). Guarded static, built once on first use, immutable afterwards. */
const std::unordered_map<ID, Info>& definitions();

} // namespace speaker

/** One channel configuration: a loudspeaker layout (ordered speaker list, channel i carries speakers[i])
    or an ambisonic stream (empty speaker list, order and convention from the ID). */
struct SpeakerLayout
{
    /** Layout identifiers: -1 (invalid marker) and 1 to 58. There is no layout 0. 48 to 57 are
        ambisonic; 48 to 50 use the FuMa convention, 51 to 57 AmbiX (ACN, SN3D). The numbers and labels
        are binding, the names are descriptive only. 32 bits wide so that any int32 value is a valid
        (possibly unknown) value of the type. */
    enum ID : int32_t
    {
        invalid = -1,          // "Invalid"
        mono = 1,              // "Mono" (output: speaker 2, centre front)
        monoInput = 2,         // "Mono" (input: speaker 10, no direction)
        stereo = 3,            // "Stereo"
        binaural = 4,          // "Binaural(HPL)"
        lcr = 5,               // "LCR"
        lrs = 6,               // "LRS"
        lrcs = 7,              // "LRCS"
        quad = 8,              // "Quad"
        surround5_0 = 9,       // "5.0ch"
        pentagonal = 10,       // "Pentagonal"
        surround5_1 = 11,      // "5.1ch"
        surround6_0 = 12,      // "6.0ch"
        surround6_0Music = 13, // "6.0ch(Music)"
        hexagonal = 14,        // "Hexagonal"
        surround6_1 = 15,      // "6.1ch"
        surround6_1Music = 16, // "6.1ch(Music)"
        surround7_0 = 17,      // "7.0ch"
        surround7_0SDDS = 18,  // "7.0ch(SDDS)"
        surround7_1 = 19,      // "7.1ch"
        surround7_1SDDS = 20,  // "7.1ch(SDDS)"
        octagonal = 21,        // "Octagonal"
        cube8ch = 22,          // "8ch Cube" (the octacube)
        surround5_0_4 = 23,    // "5.0.4ch"
        surround5_1_4 = 24,    // "5.1.4ch"
        surround7_0_4 = 25,    // "7.0.4ch"
        surround7_1_4 = 26,    // "7.1.4ch"
        surround7_0_2 = 27,    // "7.0.2ch"
        surround7_1_2 = 28,    // "7.1.2ch"
        surround5_0_5 = 29,    // "5.0.5ch"
        surround5_1_5 = 30,    // "5.1.5ch"
        surround7_0_5 = 31,    // "7.0.5ch"
        surround7_1_5 = 32,    // "7.1.5ch"
        surround7_0_6 = 33,    // "7.0.6ch"
        surround7_1_6 = 34,    // "7.1.6ch"
        surround9_0 = 35,      // "9.0ch"
        surround9_1 = 36,      // "9.1ch"
        surround9_0_4 = 37,    // "9.0.4ch"
        surround9_1_4 = 38,    // "9.1.4ch"
        surround9_0_6 = 39,    // "9.0.6ch"
        surround9_1_6 = 40,    // "9.1.6ch"
        auro5_1_4 = 41,        // "Auro 5.1.4ch"
        auro5_1_5 = 42,        // "Auro 5.1.5ch"
        auro5_1_6 = 43,        // "Auro 5.1.6ch"
        auro7_1_4 = 44,        // "Auro 7.1.4ch"
        auro7_1_5 = 45,        // "Auro 7.1.5ch"
        auro7_1_6 = 46,        // "Auro 7.1.6ch"
        surround22_2 = 47,     // "22.2ch"
        ambisonic1stFuMa = 48, // "1st Order Ambisonic(FuMa)"
        ambisonic2ndFuMa = 49, // "2nd Order Ambisonic(FuMa)"
        ambisonic3rdFuMa = 50, // "3rd Order Ambisonic(FuMa)"
        ambisonic1st = 51,     // "1st Order Ambisonic"
        ambisonic2nd = 52,     // "2nd Order Ambisonic"
        ambisonic3rd = 53,     // "3rd Order Ambisonic"
        ambisonic4th = 54,     // "4th Order Ambisonic"
        ambisonic5th = 55,     // "5th Order Ambisonic"
        ambisonic6th = 56,     // "6th Order Ambisonic"
        ambisonic7th = 57,     // "7th Order Ambisonic"
        binauralHrtf = 58      // "Binaural(HRTF)": headphones, every source through its own direction's
                               // measured responses (the direct headphone output)
    };

    enum IOType
    {
        input = 0,
        output = 1
    };

    std::vector<speaker::ID> speakers; // channel order; empty for ambisonic layouts and for -1
    juce::String label;                // display name, also the text of the channel-config parameters

    //==================================================================================================
    // Queries. Any thread unless noted. "Throws" means std::out_of_range for an ID not in the table.

    /** true for 48 to 57. No table lookup. */
    static bool isAmbisonic(ID id) noexcept;
    /** true for 48 to 50. No table lookup. */
    static bool isFuMa(ID id) noexcept;
    /** true for the two headphone outputs, 4 and 58. No table lookup. */
    static bool isBinaural(ID id) noexcept;
    /** 1 to 3 for 48 to 50, 1 to 7 for 51 to 57, -1 otherwise. No table lookup. */
    static int getNumAmbisonicOrder(ID id) noexcept;

    /** (order + 1)^2 for ambisonic layouts (no table), otherwise the speaker count (0 for -1).
        Throws for unknown IDs. Audio thread: no allocation. */
    static int getNumChannels(ID id);
    /** Number of LFE speakers (0 for ambisonic layouts). Throws for unknown IDs. No allocation. */
    static int getNumLFEChannels(ID id);
    /** getNumChannels(id) - getNumLFEChannels(id). Throws for unknown IDs. No allocation. */
    static int getNumFullRangeChannels(ID id);
    /** The layout's label, a reference into the table. Throws for unknown IDs. Audio thread: no
        allocation. */
    static const juce::String& getLabel(ID id);
    /** The layout whose label equals `label` exactly (case-sensitive); "Mono" gives 2 (monoInput) for
        input and 1 (mono) for output; any other label not in the table gives -1. Audio thread: no
        allocation (a juce::String or a string literal converts to StringRef without allocating). */
    static ID getID(juce::StringRef label, IOType io) noexcept;

    /** Positions of the layout's speakers in channel order (empty for ambisonic layouts and -1). Throws
        for unknown IDs. Allocates: not for the audio thread. */
    static std::vector<juce::Vector3D<double>> getInitialSpeakerLayout(ID id);
    /** Every layout except -1 with getNumChannels(id) <= n (ambisonic layouts included). Allocates. */
    static std::set<ID> getAvailableConfigs(int n);
    /** true when at least one layout other than -1 has exactly n channels. No allocation. */
    static bool isAvailableChannels(int n);

    /** The supported set of that direction: input {2, 3}, output {1, 3, 4, 58}. Allocates. */
    static std::set<ID> getSupportedChannelConfigList(IOType io);
    /** Zero-based position of id in the ascending supported set of io; -1 when not in it. No
        allocation. */
    static int getSupportedChannelConfigIndexById(ID id, IOType io) noexcept;
    /** The layout at zero-based position index of the ascending supported set of io. The caller passes
        a valid index (0 to size - 1); an invalid index gives -1 (invalid). No allocation. */
    static ID getSupportedChannelConfigIdByIndex(int index, IOType io) noexcept;
};

/** The 59 layouts (-1 and 1 to 58). Guarded static, built once on first use, immutable afterwards. */
const std::unordered_map<SpeakerLayout::ID, SpeakerLayout>& layoutDefs();

/** The pair of layouts a processing graph is built for. Passed by value, trivially copyable. */
struct ChannelIO
{
    SpeakerLayout::ID input = SpeakerLayout::invalid;
    SpeakerLayout::ID output = SpeakerLayout::invalid;
};

constexpr bool operator==(const ChannelIO& a, const ChannelIO& b) noexcept
{
    return a.input == b.input && a.output == b.output;
}

constexpr bool operator!=(const ChannelIO& a, const ChannelIO& b) noexcept
{
    return !(a == b);
}

/** Supported input layouts: {2 ("Mono"), 3 ("Stereo")}. */
std::set<SpeakerLayout::ID> getSupportedInputChannelConfigList();
/** Supported output layouts: {1 ("Mono"), 3 ("Stereo"), 4 ("Binaural(HPL)"), 58 ("Binaural(HRTF)")}. */
std::set<SpeakerLayout::ID> getSupportedOutputChannelConfigList();

} // namespace brisel
