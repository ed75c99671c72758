/*
 * Builds two lookup tables once each and answers the SpeakerLayout queries from them. One table
 * gives each speaker a direction, a label and a type; the other gives each layout an ordered
 * speaker list and a label. Speaker directions come from azimuth and elevation through
 * scene::fromSpherical, using JUCE's fast sin/cos approximations. Per-layout queries read
 * layoutDefs() and, for per-speaker data, speaker::definitions(), but ambisonic channel counts are
 * computed from the ID range instead. The supported input and output lists are fixed ascending
 * arrays, and index/ID conversion relies on that order matching the std::set from
 * getSupportedChannelConfigList.
 */
#include "shared/ChannelConfig.h"

#include "shared/SceneGeometry.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <iterator>

namespace brisel
{

namespace
{

/** Direction from azimuth and elevation in radians, with JUCE's rational sin/cos approximations. */
juce::Vector3D<double> directionFromRadians(double azimuth, double elevation)
{
    // The template arguments pick the vector type and the sin/cos provider. Azimuth comes first,
    // then elevation, both in radians.
    return scene::fromSpherical<juce::Vector3D<double>, juce::dsp::FastMathApproximations>(azimuth,
                                                                                           elevation);
}

// Degree front end for the table entries. For example, direction(-30, 0) becomes (-pi/6, 0) in
// radians. In the table, negative azimuths are the left-hand speakers.
juce::Vector3D<double> direction(double azimuthDegrees, double elevationDegrees)
{
    return directionFromRadians(juce::degreesToRadians(azimuthDegrees),
                                juce::degreesToRadians(elevationDegrees));
}

// Every directional entry goes through here and gets Type::fullRange. The two LFE entries are
// built inline further down because they need Type::lfe.
speaker::Info fullRange(juce::Vector3D<double> position, const char* label)
{
    return {position, juce::String(label), speaker::Type::fullRange};
}

// Supported layouts, ascending by ID.
constexpr std::array<SpeakerLayout::ID, 2> supportedInput{SpeakerLayout::monoInput, SpeakerLayout::stereo};
// Both arrays must stay sorted ascending by ID. getSupportedChannelConfigIndexById returns an
// array position, and callers match it against the ascending std::set order. For example, binaural
// (4) is position 2 of the output list in both.
constexpr std::array<SpeakerLayout::ID, 4> supportedOutput{SpeakerLayout::mono, SpeakerLayout::stereo,
                                                           SpeakerLayout::binaural, SpeakerLayout::binauralHrtf};

} // namespace

//======================================================================================================
namespace speaker
{

// The function-local static is initialised once, on first call; the language makes that
// initialisation thread-safe. Later calls only read it.
const std::unordered_map<ID, Info>& definitions()
{
    // An immediately invoked lambda fills a local map, which becomes the const static.
    static const std::unordered_map<ID, Info> table = []
    {
        // Position for speakers without a direction: centreNoDirection and both LFE entries.
        const juce::Vector3D<double> none{0.0, 0.0, 0.0};
        std::unordered_map<ID, Info> t;
        // Capacity hint that covers all 58 speaker entries, so the inserts below do not rehash.
        t.reserve(59);
        // operator[] assignment overwrites, so a repeated key would silently replace the earlier
        // entry. Labels and angles may repeat across different IDs.
        t[left] = fullRange(direction(-30, 0), "L");
        t[right] = fullRange(direction(30, 0), "R");
        t[centre] = fullRange(direction(0, 0), "C");
        t[back] = fullRange(direction(180, 0), "B");
        t[leftSurround] = fullRange(direction(-110, 0), "Ls");
        t[rightSurround] = fullRange(direction(110, 0), "Rs");
        t[leftSurround135] = fullRange(direction(-135, 0), "Ls");
        t[rightSurround135] = fullRange(direction(135, 0), "Rs");
        t[sideLeft] = fullRange(direction(-90, 0), "SL");
        t[sideRight] = fullRange(direction(90, 0), "SR");
        t[centreNoDirection] = fullRange(none, "C");
        t[leftCentre] = fullRange(direction(-15, 0), "LC");
        t[rightCentre] = fullRange(direction(15, 0), "RC");
        t[left45] = fullRange(direction(-45, 0), "L");
        t[right45] = fullRange(direction(45, 0), "R");
        t[left72] = fullRange(direction(-72, 0), "L");
        t[right72] = fullRange(direction(72, 0), "R");
        t[leftSurround144] = fullRange(direction(-144, 0), "Ls");
        t[rightSurround144] = fullRange(direction(144, 0), "Rs");
        // The hex speakers reuse the angles and labels of left, right, sideLeft and sideRight but
        // are separate IDs, used only by the hexagonal layout.
        t[hexLeft] = fullRange(direction(-30, 0), "L");
        t[hexRight] = fullRange(direction(30, 0), "R");
        t[hexSideLeft] = fullRange(direction(-90, 0), "SL");
        t[hexSideRight] = fullRange(direction(90, 0), "SR");
        t[hexLeftSurround] = fullRange(direction(-150, 0), "Ls");
        t[hexRightSurround] = fullRange(direction(150, 0), "Rs");
        t[leftWide] = fullRange(direction(-55, 0), "Lw");
        t[rightWide] = fullRange(direction(55, 0), "Rw");
        // The cube corners are given in radians because scene::cubeCornerElevation is used
        // directly as a radian elevation.
        const double pi = juce::MathConstants<double>::pi;
        // -pi/4 and pi/4 are -45 and 45 degrees of azimuth; the negated elevation puts the four
        // bottom corners below the horizontal plane.
        t[cubeBottomFrontLeft] = fullRange(directionFromRadians(-pi / 4, -scene::cubeCornerElevation), "BFL");
        t[cubeBottomFrontRight] = fullRange(directionFromRadians(pi / 4, -scene::cubeCornerElevation), "BFR");
        // -3*pi/4 and 3*pi/4 are -135 and 135 degrees, the rear corners.
        t[cubeBottomRearLeft] =
            fullRange(directionFromRadians(-3 * pi / 4, -scene::cubeCornerElevation), "BRL");
        t[cubeBottomRearRight] =
            fullRange(directionFromRadians(3 * pi / 4, -scene::cubeCornerElevation), "BRR");
        // The top corners mirror the bottom ones with a positive elevation.
        t[cubeTopFrontLeft] = fullRange(directionFromRadians(-pi / 4, scene::cubeCornerElevation), "TFL");
        t[cubeTopFrontRight] = fullRange(directionFromRadians(pi / 4, scene::cubeCornerElevation), "TFR");
        t[cubeTopRearLeft] = fullRange(directionFromRadians(-3 * pi / 4, scene::cubeCornerElevation), "TRL");
        t[cubeTopRearRight] = fullRange(directionFromRadians(3 * pi / 4, scene::cubeCornerElevation), "TRR");
        t[topFrontLeft] = fullRange(direction(-45, 40), "TFL");
        t[topFrontRight] = fullRange(direction(45, 40), "TFR");
        t[topBackLeft] = fullRange(direction(-135, 40), "TBL");
        t[topBackRight] = fullRange(direction(135, 40), "TBR");
        // At 90 degrees of elevation the azimuth has no effect on the direction in principle.
        t[top] = fullRange(direction(0, 90), "Top");
        t[topFrontCentre] = fullRange(direction(0, 40), "TFC");
        t[auroTopFrontLeft] = fullRange(direction(-30, 35), "TFL");
        t[auroTopFrontRight] = fullRange(direction(30, 35), "TFR");
        t[auroTopBackLeft] = fullRange(direction(-110, 35), "TBL");
        t[auroTopBackRight] = fullRange(direction(110, 35), "TBR");
        t[auroTopFrontCentre] = fullRange(direction(0, 35), "TFC");
        t[topSideLeft] = fullRange(direction(-90, 40), "TSL");
        t[topSideRight] = fullRange(direction(90, 40), "TSR");
        // Same angles and labels as hexLeftSurround and hexRightSurround, but a different ID, used
        // by the 7.x.6 and 9.x layouts.
        t[leftRearSurround] = fullRange(direction(-150, 0), "Ls");
        t[rightRearSurround] = fullRange(direction(150, 0), "Rs");
        t[leftCentre22] = fullRange(direction(-22.5, 0), "LC");
        t[rightCentre22] = fullRange(direction(22.5, 0), "RC");
        t[topBack] = fullRange(direction(180, 40), "TB");
        t[bottomFrontCentre] = fullRange(direction(0, -30), "BFC");
        t[bottomFrontLeft] = fullRange(direction(-45, -30), "BFL");
        t[bottomFrontRight] = fullRange(direction(45, -30), "BFR");
        // The LFE type set here is what getNumLFEChannels counts, so only these two entries count
        // as LFE channels.
        t[lfe] = {none, juce::String("LFE"), Type::lfe};
        t[lfe2] = {none, juce::String("LFE"), Type::lfe};
        return t;
    }();
    return table;
}

} // namespace speaker

//======================================================================================================
const std::unordered_map<SpeakerLayout::ID, SpeakerLayout>& layoutDefs()
{
    // Same build-once pattern as speaker::definitions(). Every speaker ID listed here must exist
    // in that table, or later .at() lookups throw.
    static const std::unordered_map<SpeakerLayout::ID, SpeakerLayout> table = []
    {
        using L = SpeakerLayout;
        using namespace speaker;
        std::unordered_map<L::ID, SpeakerLayout> t;
        t.reserve(59);
        // emplace keeps the first entry if a layout ID were repeated, unlike operator[] above. The
        // speaker vector is moved into the stored layout.
        const auto add = [&t](L::ID id, const char* label, std::vector<speaker::ID> speakers) {
            t.emplace(id, SpeakerLayout{std::move(speakers), juce::String(label)});
        };
        // The empty list makes getNumChannels(invalid) return 0. That is why getAvailableConfigs
        // and isAvailableChannels skip this entry explicitly.
        add(L::invalid, "Invalid", {});
        // "Mono" appears twice, for IDs 1 and 2, so getID cannot resolve it from the map alone.
        add(L::mono, "Mono", {centre});
        add(L::monoInput, "Mono", {centreNoDirection});
        add(L::stereo, "Stereo", {left, right});
        // Binaural uses the same two speakers as stereo, so its channel count and initial
        // positions equal stereo's.
        add(L::binaural, "Binaural(HPL)", {left, right});
        add(L::lcr, "LCR", {left, centre, right});
        add(L::lrs, "LRS", {left, right, back});
        add(L::lrcs, "LRCS", {left, right, centre, back});
        add(L::quad, "Quad", {left45, right45, leftSurround135, rightSurround135});
        add(L::surround5_0, "5.0ch", {left, right, centre, leftSurround, rightSurround});
        add(L::pentagonal, "Pentagonal", {left72, centre, right72, leftSurround144, rightSurround144});
        // List order is channel order: the lfe at index 3 means the fourth channel is the LFE
        // channel.
        add(L::surround5_1, "5.1ch", {left, right, centre, lfe, leftSurround, rightSurround});
        add(L::surround6_0, "6.0ch", {left, right, centre, leftSurround, rightSurround, back});
        add(L::surround6_0Music, "6.0ch(Music)",
            {left, right, leftSurround, rightSurround, sideLeft, sideRight});
        add(L::hexagonal, "Hexagonal",
            {hexLeft, hexRight, hexSideLeft, hexSideRight, hexLeftSurround, hexRightSurround});
        add(L::surround6_1, "6.1ch", {left, right, centre, lfe, leftSurround, rightSurround, back});
        add(L::surround6_1Music, "6.1ch(Music)",
            {left, right, lfe, leftSurround, rightSurround, sideLeft, sideRight});
        add(L::surround7_0, "7.0ch",
            {left, right, centre, sideLeft, sideRight, leftSurround135, rightSurround135});
        add(L::surround7_0SDDS, "7.0ch(SDDS)",
            {left, right, centre, leftSurround, rightSurround, leftCentre, rightCentre});
        add(L::surround7_1, "7.1ch",
            {left, right, centre, lfe, sideLeft, sideRight, leftSurround135, rightSurround135});
        add(L::surround7_1SDDS, "7.1ch(SDDS)",
            {left, right, centre, lfe, leftSurround, rightSurround, leftCentre, rightCentre});
        add(L::octagonal, "Octagonal",
            {left45, right45, centre, leftSurround135, rightSurround135, back, sideLeft, sideRight});
        // Eight corners, bottom four first, each the mirror of the matching top corner.
        add(L::cube8ch, "8ch Cube",
            {cubeBottomFrontLeft, cubeBottomFrontRight, cubeBottomRearLeft, cubeBottomRearRight,
             cubeTopFrontLeft, cubeTopFrontRight, cubeTopRearLeft, cubeTopRearRight});
        add(L::surround5_0_4, "5.0.4ch",
            {left, right, centre, leftSurround, rightSurround, topFrontLeft, topFrontRight, topBackLeft,
             topBackRight});
        add(L::surround5_1_4, "5.1.4ch",
            {left, right, centre, lfe, leftSurround, rightSurround, topFrontLeft, topFrontRight, topBackLeft,
             topBackRight});
        add(L::surround7_0_4, "7.0.4ch",
            {left, right, centre, sideLeft, sideRight, leftSurround135, rightSurround135, topFrontLeft,
             topFrontRight, topBackLeft, topBackRight});
        add(L::surround7_1_4, "7.1.4ch",
            {left, right, centre, lfe, sideLeft, sideRight, leftSurround135, rightSurround135, topFrontLeft,
             topFrontRight, topBackLeft, topBackRight});
        add(L::surround7_0_2, "7.0.2ch",
            {left, right, centre, sideLeft, sideRight, leftSurround135, rightSurround135, topSideLeft,
             topSideRight});
        add(L::surround7_1_2, "7.1.2ch",
            {left, right, centre, lfe, sideLeft, sideRight, leftSurround135, rightSurround135, topSideLeft,
             topSideRight});
        add(L::surround5_0_5, "5.0.5ch",
            {left, right, centre, leftSurround, rightSurround, topFrontLeft, topFrontRight, topBackLeft,
             topBackRight, top});
        add(L::surround5_1_5, "5.1.5ch",
            {left, right, centre, lfe, leftSurround, rightSurround, topFrontLeft, topFrontRight, topBackLeft,
             topBackRight, top});
        add(L::surround7_0_5, "7.0.5ch",
            {left, right, centre, sideLeft, sideRight, leftSurround135, rightSurround135, topFrontLeft,
             topFrontRight, topBackLeft, topBackRight, top});
        add(L::surround7_1_5, "7.1.5ch",
            {left, right, centre, lfe, sideLeft, sideRight, leftSurround135, rightSurround135, topFrontLeft,
             topFrontRight, topBackLeft, topBackRight, top});
        add(L::surround7_0_6, "7.0.6ch",
            {left, right, centre, leftSurround, rightSurround, leftRearSurround, rightRearSurround,
             topFrontLeft, topFrontRight, topSideLeft, topSideRight, topBackLeft, topBackRight});
        add(L::surround7_1_6, "7.1.6ch",
            {left, right, centre, lfe, leftSurround, rightSurround, leftRearSurround, rightRearSurround,
             topFrontLeft, topFrontRight, topSideLeft, topSideRight, topBackLeft, topBackRight});
        add(L::surround9_0, "9.0ch",
            {left, right, centre, leftSurround, rightSurround, leftRearSurround, rightRearSurround, leftWide,
             rightWide});
        add(L::surround9_1, "9.1ch",
            {left, right, centre, lfe, leftSurround, rightSurround, leftRearSurround, rightRearSurround,
             leftWide, rightWide});
        add(L::surround9_0_4, "9.0.4ch",
            {left, right, centre, leftSurround, rightSurround, leftRearSurround, rightRearSurround, leftWide,
             rightWide, topFrontLeft, topFrontRight, topBackLeft, topBackRight});
        add(L::surround9_1_4, "9.1.4ch",
            {left, right, centre, lfe, leftSurround, rightSurround, leftRearSurround, rightRearSurround,
             leftWide, rightWide, topFrontLeft, topFrontRight, topBackLeft, topBackRight});
        add(L::surround9_0_6, "9.0.6ch",
            {left, right, centre, leftSurround, rightSurround, leftRearSurround, rightRearSurround, leftWide,
             rightWide, topFrontLeft, topFrontRight, topSideLeft, topSideRight, topBackLeft, topBackRight});
        add(L::surround9_1_6, "9.1.6ch",
            {left, right, centre, lfe, leftSurround, rightSurround, leftRearSurround, rightRearSurround,
             leftWide, rightWide, topFrontLeft, topFrontRight, topSideLeft, topSideRight, topBackLeft,
             topBackRight});
        add(L::auro5_1_4, "Auro 5.1.4ch",
            {left, right, centre, lfe, leftSurround, rightSurround, auroTopFrontLeft, auroTopFrontRight,
             auroTopBackLeft, auroTopBackRight});
        add(L::auro5_1_5, "Auro 5.1.5ch",
            {left, right, centre, lfe, leftSurround, rightSurround, auroTopFrontLeft, auroTopFrontRight,
             auroTopBackLeft, auroTopBackRight, top});
        add(L::auro5_1_6, "Auro 5.1.6ch",
            {left, right, centre, lfe, leftSurround, rightSurround, auroTopFrontLeft, auroTopFrontRight,
             auroTopBackLeft, auroTopBackRight, top, topFrontCentre});
        add(L::auro7_1_4, "Auro 7.1.4ch",
            {left, right, centre, lfe, leftSurround, rightSurround, leftRearSurround, rightRearSurround,
             auroTopFrontLeft, auroTopFrontRight, auroTopBackLeft, auroTopBackRight});
        add(L::auro7_1_5, "Auro 7.1.5ch",
            {left, right, centre, lfe, leftSurround, rightSurround, leftRearSurround, rightRearSurround,
             auroTopFrontLeft, auroTopFrontRight, auroTopBackLeft, auroTopBackRight, top});
        add(L::auro7_1_6, "Auro 7.1.6ch",
            {left, right, centre, lfe, leftSurround, rightSurround, leftRearSurround, rightRearSurround,
             auroTopFrontLeft, auroTopFrontRight, auroTopBackLeft, auroTopBackRight, top,
             auroTopFrontCentre});
        // The only layout with two LFE entries, lfe and lfe2. getNumLFEChannels gives 2 and
        // getNumFullRangeChannels 22.
        add(L::surround22_2, "22.2ch",
            {left45,
             right45,
             centre,
             lfe,
             leftSurround135,
             rightSurround135,
             leftCentre22,
             rightCentre22,
             back,
             lfe2,
             sideLeft,
             sideRight,
             topFrontLeft,
             topFrontRight,
             topFrontCentre,
             top,
             topBackLeft,
             topBackRight,
             topSideLeft,
             topSideRight,
             topBack,
             bottomFrontCentre,
             bottomFrontLeft,
             bottomFrontRight});
        // The ambisonic layouts have empty speaker lists. Their channel counts come from the order
        // in getNumChannels, and their LFE count is 0 because the loop there finds no speakers.
        add(L::ambisonic1stFuMa, "1st Order Ambisonic(FuMa)", {});
        add(L::ambisonic2ndFuMa, "2nd Order Ambisonic(FuMa)", {});
        add(L::ambisonic3rdFuMa, "3rd Order Ambisonic(FuMa)", {});
        add(L::ambisonic1st, "1st Order Ambisonic", {});
        add(L::ambisonic2nd, "2nd Order Ambisonic", {});
        add(L::ambisonic3rd, "3rd Order Ambisonic", {});
        add(L::ambisonic4th, "4th Order Ambisonic", {});
        add(L::ambisonic5th, "5th Order Ambisonic", {});
        add(L::ambisonic6th, "6th Order Ambisonic", {});
        add(L::ambisonic7th, "7th Order Ambisonic", {});
        // Added last but unaffected by order, since lookups go by key.
        add(L::binauralHrtf, "Binaural(HRTF)", {left, right});
        return t;
    }();
    return table;
}

//======================================================================================================
bool SpeakerLayout::isAmbisonic(ID id) noexcept
{
    // Relies on the ambisonic IDs being the contiguous block 48 to 57.
    return id >= ambisonic1stFuMa && id <= ambisonic7th;
}

bool SpeakerLayout::isBinaural(ID id) noexcept
{
    // Explicit list of both headphone IDs; they are not contiguous.
    return id == binaural || id == binauralHrtf;
}

bool SpeakerLayout::isFuMa(ID id) noexcept
{
    return id >= ambisonic1stFuMa && id <= ambisonic3rdFuMa;
}

// Range arithmetic only, with no table access, so it cannot throw.
int SpeakerLayout::getNumAmbisonicOrder(ID id) noexcept
{
    // The FuMa test comes first because 48 to 50 also satisfy isAmbisonic. For example, 49 gives
    // 49 - 48 + 1 = 2.
    if (isFuMa(id))
        return static_cast<int>(id) - static_cast<int>(ambisonic1stFuMa) + 1;
    // For example, 53 gives 53 - 51 + 1 = 3.
    if (isAmbisonic(id))
        return static_cast<int>(id) - static_cast<int>(ambisonic1st) + 1;
    return -1;
}

int SpeakerLayout::getNumChannels(ID id)
{
    if (isAmbisonic(id))
    {
        const int order = getNumAmbisonicOrder(id);
        // (order + 1)^2 components. For example, order 1 gives 4, order 3 gives 16 and order 7
        // gives 64.
        return (order + 1) * (order + 1);
    }
    // at() throws std::out_of_range for an ID with no table entry, rather than inserting it.
    return static_cast<int>(layoutDefs().at(id).speakers.size());
}

int SpeakerLayout::getNumLFEChannels(ID id)
{
    const auto& speakerTable = speaker::definitions();
    int count = 0;
    // Range-for over the layout's speaker vector by reference to the table. For example, 5.1 gives
    // 1, 22.2 gives 2, and ambisonic layouts give 0 (empty list).
    for (auto s : layoutDefs().at(id).speakers)
        if (speakerTable.at(s).type == speaker::Type::lfe)
            ++count;
    return count;
}

int SpeakerLayout::getNumFullRangeChannels(ID id)
{
    // For example, 5.1 gives 6 - 1 = 5, and first-order ambisonic gives 4 - 0 = 4.
    return getNumChannels(id) - getNumLFEChannels(id);
}

const juce::String& SpeakerLayout::getLabel(ID id)
{
    // The returned reference stays valid for the program's life because the table is never
    // modified.
    return layoutDefs().at(id).label;
}

SpeakerLayout::ID SpeakerLayout::getID(juce::StringRef label, IOType io) noexcept
{
    // "Mono" is the one duplicated label: the direction decides.
    if (label == juce::StringRef("Mono"))
        return io == input ? monoInput : mono;

    // Iteration order of the unordered map is unspecified, so this returns a deterministic result
    // only because every label other than "Mono" is unique. "Invalid" matches its own entry, and
    // so gives the same -1 as an unknown label.
    for (const auto& [id, layout] : layoutDefs())
        if (layout.label == label)
            return id;
    return invalid;
}

// For example, stereo gives the directions for (-30, 0) and (30, 0); an LFE slot gives (0, 0, 0).
std::vector<juce::Vector3D<double>> SpeakerLayout::getInitialSpeakerLayout(ID id)
{
    const auto& speakerTable = speaker::definitions();
    const auto& layout = layoutDefs().at(id);
    std::vector<juce::Vector3D<double>> positions;
    positions.reserve(layout.speakers.size());
    // Each speaker ID is looked up with at(), so a layout naming a speaker missing from
    // definitions() would throw here.
    for (auto s : layout.speakers)
        positions.push_back(speakerTable.at(s).position);
    return positions;
}

// std::set keeps the result ascending. For example, n = 2 gives {1, 2, 3, 4, 58}; n = 4 adds lcr,
// lrs, lrcs, quad and the two first-order ambisonic layouts.
std::set<SpeakerLayout::ID> SpeakerLayout::getAvailableConfigs(int n)
{
    std::set<ID> result;
    // invalid is excluded explicitly because its 0 channels would pass for any n >= 0.
    for (const auto& entry : layoutDefs())
        if (entry.first != invalid && getNumChannels(entry.first) <= n)
            result.insert(entry.first);
    return result;
}

// For example, n = 4 is true (lrcs, quad, first-order ambisonic), and n = 0 is false because
// invalid is skipped.
bool SpeakerLayout::isAvailableChannels(int n)
{
    for (const auto& entry : layoutDefs())
        if (entry.first != invalid && getNumChannels(entry.first) == n)
            return true;
    return false;
}

// Copies the fixed array into a new set; its order matches the array because the array is already
// ascending.
std::set<SpeakerLayout::ID> SpeakerLayout::getSupportedChannelConfigList(IOType io)
{
    if (io == input)
        return {supportedInput.begin(), supportedInput.end()};
    return {supportedOutput.begin(), supportedOutput.end()};
}

int SpeakerLayout::getSupportedChannelConfigIndexById(ID id, IOType io) noexcept
{
    // A generic lambda, so one body serves both array sizes. It does a linear scan and returns the
    // position of the first match.
    const auto find = [id](const auto& list)
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == id)
                return static_cast<int>(i);
        return -1;
    };
    // For example, id 58 with output gives 3, and id 2 with output gives -1.
    return io == input ? find(supportedInput) : find(supportedOutput);
}

SpeakerLayout::ID SpeakerLayout::getSupportedChannelConfigIdByIndex(int index, IOType io) noexcept
{
    const auto at = [index](const auto& list)
    {
        // Negative indices are rejected before the cast to size_t, which would otherwise turn them
        // into huge values. For example, index 4 with output gives invalid.
        if (index < 0 || static_cast<size_t>(index) >= list.size())
            return invalid;
        // For example, index 1 with input gives stereo (3).
        return list[static_cast<size_t>(index)];
    };
    return io == input ? at(supportedInput) : at(supportedOutput);
}

//======================================================================================================
std::set<SpeakerLayout::ID> getSupportedInputChannelConfigList()
{
    // Thin free-function wrapper over the static member.
    return SpeakerLayout::getSupportedChannelConfigList(SpeakerLayout::input);
}

// Same wrapper for the output direction.
std::set<SpeakerLayout::ID> getSupportedOutputChannelConfigList()
{
    return SpeakerLayout::getSupportedChannelConfigList(SpeakerLayout::output);
}

} // namespace brisel
