/*
 * Maps an output layout to two fixed decoder tables, AllRAD and sampling, each stored with 64 rows
 * for order 7 and one column per speaker. A lookup finds the layout's entry by a linear search of
 * a constant array, then narrows the view's row count to the requested order. The gains pointer
 * still points at the start of the full table, so rows keep their ACN positions. Views point at
 * tables with static storage, so they stay valid for the whole program and own nothing. Layouts
 * without an entry yield an empty view.
 */
#include "dsp/ambisonics/DecoderMatrixLookup.h"

#include "dsp/ambisonics/SamplingDecoderMatrix.h"
#include "dsp/ambisonics/data/AllRadMatrices.h"

#include <algorithm>
#include <iterator>

namespace brisel
{
namespace
{
// One entry per decodable layout; each view spans all 64 rows of its table until it is truncated.
struct LayoutDecoders
{
    SpeakerLayout::ID layout;
    DecoderMatrixView allrad;
    DecoderMatrixView sampling;
};

// Takes the speaker and row counts from the table's own type, so they cannot disagree with the
// table. Being constexpr, it lets the whole entry array be initialised at compile time.
template <int N>
constexpr DecoderMatrixView whole(const DecoderGainMatrix<7, N, float>& table)
{
    return {table.data(), N, DecoderGainMatrix<7, N, float>::numRows};
}

// The decoder tables of every layout that can be decoded to. Mono and stereo decode by their mid/side
// matrices whichever method is asked for; binaural decodes to the cube it renders from, 5.1.5ch uses
// the AllRAD table of 5.1.4ch.
constexpr LayoutDecoders layoutDecoders[] = {
    {SpeakerLayout::mono, whole(monoMs), whole(monoMs)},
    {SpeakerLayout::stereo, whole(stereoMs), whole(stereoMs)},
    {SpeakerLayout::binaural, whole(allradmatrix::cube), whole(samplingdecodermatrix::cube)},
    {SpeakerLayout::quad, whole(allradmatrix::quadraphonic), whole(samplingdecodermatrix::quadraphonic)},
    {SpeakerLayout::surround5_0, whole(allradmatrix::s5p0), whole(samplingdecodermatrix::s5p0)},
    {SpeakerLayout::pentagonal, whole(allradmatrix::pentagonal), whole(samplingdecodermatrix::pentagonal)},
    {SpeakerLayout::surround5_1, whole(allradmatrix::s5p1), whole(samplingdecodermatrix::s5p1)},
    {SpeakerLayout::surround6_0, whole(allradmatrix::s6p0), whole(samplingdecodermatrix::s6p0)},
    {SpeakerLayout::surround6_0Music, whole(allradmatrix::s6p0music),
     whole(samplingdecodermatrix::s6p0music)},
    {SpeakerLayout::hexagonal, whole(allradmatrix::hexagonal), whole(samplingdecodermatrix::hexagonal)},
    {SpeakerLayout::surround6_1, whole(allradmatrix::s6p1), whole(samplingdecodermatrix::s6p1)},
    {SpeakerLayout::surround6_1Music, whole(allradmatrix::s6p1music),
     whole(samplingdecodermatrix::s6p1music)},
    {SpeakerLayout::surround7_0, whole(allradmatrix::s7p0), whole(samplingdecodermatrix::s7p0)},
    {SpeakerLayout::surround7_0SDDS, whole(allradmatrix::s7p0SDDS), whole(samplingdecodermatrix::s7p0SDDS)},
    {SpeakerLayout::surround7_1, whole(allradmatrix::s7p1), whole(samplingdecodermatrix::s7p1)},
    {SpeakerLayout::surround7_1SDDS, whole(allradmatrix::s7p1SDDS), whole(samplingdecodermatrix::s7p1SDDS)},
    {SpeakerLayout::octagonal, whole(allradmatrix::octagonal), whole(samplingdecodermatrix::octagonal)},
    {SpeakerLayout::cube8ch, whole(allradmatrix::cube), whole(samplingdecodermatrix::cube)},
    {SpeakerLayout::surround5_0_4, whole(allradmatrix::s5p0p4), whole(samplingdecodermatrix::s5p0p4)},
    {SpeakerLayout::surround5_1_4, whole(allradmatrix::s5p1p4), whole(samplingdecodermatrix::s5p1p4)},
    {SpeakerLayout::surround7_0_4, whole(allradmatrix::s7p0p4), whole(samplingdecodermatrix::s7p0p4)},
    {SpeakerLayout::surround7_1_4, whole(allradmatrix::s7p1p4), whole(samplingdecodermatrix::s7p1p4)},
    {SpeakerLayout::surround7_0_2, whole(allradmatrix::s7p0p2), whole(samplingdecodermatrix::s7p0p2)},
    {SpeakerLayout::surround7_1_2, whole(allradmatrix::s7p1p2), whole(samplingdecodermatrix::s7p1p2)},
    {SpeakerLayout::surround5_0_5, whole(allradmatrix::s5p0p5), whole(samplingdecodermatrix::s5p0p5)},
    {SpeakerLayout::surround5_1_5, whole(allradmatrix::s5p1p4), whole(samplingdecodermatrix::s5p1p5)},
    {SpeakerLayout::surround7_0_5, whole(allradmatrix::s7p0p5), whole(samplingdecodermatrix::s7p0p5)},
    {SpeakerLayout::surround7_1_5, whole(allradmatrix::s7p1p5), whole(samplingdecodermatrix::s7p1p5)},
    {SpeakerLayout::surround7_0_6, whole(allradmatrix::s7p0p6), whole(samplingdecodermatrix::s7p0p6)},
    {SpeakerLayout::surround7_1_6, whole(allradmatrix::s7p1p6), whole(samplingdecodermatrix::s7p1p6)},
    {SpeakerLayout::surround9_0, whole(allradmatrix::s9p0), whole(samplingdecodermatrix::s9p0)},
    {SpeakerLayout::surround9_1, whole(allradmatrix::s9p1), whole(samplingdecodermatrix::s9p1)},
    {SpeakerLayout::surround9_0_4, whole(allradmatrix::s9p0p4), whole(samplingdecodermatrix::s9p0p4)},
    {SpeakerLayout::surround9_1_4, whole(allradmatrix::s9p1p4), whole(samplingdecodermatrix::s9p1p4)},
    {SpeakerLayout::surround9_0_6, whole(allradmatrix::s9p0p6), whole(samplingdecodermatrix::s9p0p6)},
    {SpeakerLayout::surround9_1_6, whole(allradmatrix::s9p1p6), whole(samplingdecodermatrix::s9p1p6)},
    {SpeakerLayout::auro5_1_4, whole(allradmatrix::auro5p1p4), whole(samplingdecodermatrix::auro5p1p4)},
    {SpeakerLayout::auro5_1_5, whole(allradmatrix::auro5p1p5), whole(samplingdecodermatrix::auro5p1p5)},
    {SpeakerLayout::auro5_1_6, whole(allradmatrix::auro5p1p6), whole(samplingdecodermatrix::auro5p1p6)},
    {SpeakerLayout::auro7_1_4, whole(allradmatrix::auro7p1p4), whole(samplingdecodermatrix::auro7p1p4)},
    {SpeakerLayout::auro7_1_5, whole(allradmatrix::auro7p1p5), whole(samplingdecodermatrix::auro7p1p5)},
    {SpeakerLayout::auro7_1_6, whole(allradmatrix::auro7p1p6), whole(samplingdecodermatrix::auro7p1p6)},
    {SpeakerLayout::surround22_2, whole(allradmatrix::s22p2), whole(samplingdecodermatrix::s22p2)},
};

// Only numRows changes. Because rows are stored degree by degree in ACN order, the first (order +
// 1)^2 rows form exactly a lower-order decoder. Clamping keeps the count within 0 ... 64: order -1
// gives 0 rows, order 3 gives 16 and order 10 gives 64.
DecoderMatrixView truncated(DecoderMatrixView view, int order)
{
    const int clamped = std::clamp(order, -1, 7);
    view.numRows = (clamped + 1) * (clamped + 1);
    return view;
}

// Returns the first entry with that layout, or nullptr when none matches. Each layout ID appears
// once in the array, so the first match is the only one.
const LayoutDecoders* find(SpeakerLayout::ID layout)
{
    const auto row = std::find_if(std::begin(layoutDecoders), std::end(layoutDecoders),
                                  [layout](const LayoutDecoders& entry) { return entry.layout == layout; });
    return row == std::end(layoutDecoders) ? nullptr : row;
}
} // namespace

// Example: stereo at order 1 gives 4 rows by 2 speakers, with W at 0.5 in both columns and Y at
// 0.5 and -0.5. Rows 2 and 3 are zero from the table's value initialisation. An unknown layout
// gives {nullptr, 0, 0}, with no rows and no speakers.
DecoderMatrixView getAllradMatrix(SpeakerLayout::ID layout, int order)
{
    const auto* row = find(layout);
    return row == nullptr ? DecoderMatrixView{} : truncated(row->allrad, order);
}

// Same lookup over the sampling column. Mono and stereo return their mid/side tables here as well,
// so both methods decode them identically.
DecoderMatrixView getSamplingMatrix(SpeakerLayout::ID layout, int order)
{
    const auto* row = find(layout);
    return row == nullptr ? DecoderMatrixView{} : truncated(row->sampling, order);
}

} // namespace brisel
