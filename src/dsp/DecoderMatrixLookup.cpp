/*
 * Maps a speaker layout and an ambisonic order to a view onto a precomputed decoder gain table:
 * one lookup serves the AllRAD tables and one the sampling tables. Both lookups first send mono
 * and stereo to their shared mid/side tables, then pick the layout's table in a switch. viewOf
 * cuts each table down to the rows the order uses. Layouts without a table get a value-initialised
 * view. The views point into namespace-scope tables, so they stay valid for the life of the
 * program.
 */
#include "dsp/DecoderMatrixLookup.h"

#include "dsp/AllRadMatrices.h"
#include "dsp/SamplingDecoderMatrix.h"

#include <algorithm>

namespace brisel
{
namespace
{
// Each table holds rows for orders up to 7 and N speaker columns. The view keeps the table's data
// pointer and column count and narrows only how many rows are read.
template <int N>
DecoderMatrixView viewOf(const DecoderGainMatrix<7, N, float>& table, int order)
{
    // Clamping to -1..7 keeps the row count inside the table. Order 3 gives 16 rows, order 9 is
    // read as 7 and gives 64, and any negative order gives 0 rows.
    const int clamped = std::clamp(order, -1, 7);
    return {table.data(), N, (clamped + 1) * (clamped + 1)};
}

/** Mono and stereo decode by their mid/side matrices whichever method is asked for. */
bool fixedMatrix(SpeakerLayout::ID layout, int order, DecoderMatrixView& view)
{
    // Fills view and returns true only for mono and stereo. For any other layout the view is left
    // as the caller made it, and false sends the lookup on to its switch. Both lookups use these
    // mid/side tables, so changing them changes AllRAD and sampling decoding alike.
    if (layout == SpeakerLayout::mono)
        view = viewOf(monoMs, order);
    else if (layout == SpeakerLayout::stereo)
        view = viewOf(stereoMs, order);
    else
        return false;
    return true;
}
} // namespace

// The AllRAD lookup. A layout that has no case below falls to the default branch and gets a
// value-initialised view instead of a table.
DecoderMatrixView getAllradMatrix(SpeakerLayout::ID layout, int order)
{
    // The view is scoped to the if and exists only for the mono and stereo early return, so the
    // switch below never sees those two layouts.
    if (DecoderMatrixView view; fixedMatrix(layout, order, view))
        return view;
    switch (layout)
    {
    // Binaural shares the cube table with cube8ch, so the headphone path decodes to the same cube
    // corners as the cube layout.
    case SpeakerLayout::binaural:
    case SpeakerLayout::cube8ch:
        return viewOf(allradmatrix::cube, order);
    case SpeakerLayout::quad:
        return viewOf(allradmatrix::quadraphonic, order);
    case SpeakerLayout::surround5_0:
        return viewOf(allradmatrix::s5p0, order);
    case SpeakerLayout::pentagonal:
        return viewOf(allradmatrix::pentagonal, order);
    case SpeakerLayout::surround5_1:
        return viewOf(allradmatrix::s5p1, order);
    case SpeakerLayout::surround6_0:
        return viewOf(allradmatrix::s6p0, order);
    case SpeakerLayout::surround6_0Music:
        return viewOf(allradmatrix::s6p0music, order);
    case SpeakerLayout::hexagonal:
        return viewOf(allradmatrix::hexagonal, order);
    case SpeakerLayout::surround6_1:
        return viewOf(allradmatrix::s6p1, order);
    case SpeakerLayout::surround6_1Music:
        return viewOf(allradmatrix::s6p1music, order);
    case SpeakerLayout::surround7_0:
        return viewOf(allradmatrix::s7p0, order);
    case SpeakerLayout::surround7_0SDDS:
        return viewOf(allradmatrix::s7p0SDDS, order);
    case SpeakerLayout::surround7_1:
        return viewOf(allradmatrix::s7p1, order);
    case SpeakerLayout::surround7_1SDDS:
        return viewOf(allradmatrix::s7p1SDDS, order);
    case SpeakerLayout::octagonal:
        return viewOf(allradmatrix::octagonal, order);
    case SpeakerLayout::surround5_0_4:
        return viewOf(allradmatrix::s5p0p4, order);
    // 5.1.4 and 5.1.5 share the s5p1p4 table here, so a 5.1.5 request reads that table's columns.
    // The sampling lookup keeps a separate 5.1.5 table.
    case SpeakerLayout::surround5_1_4:
    case SpeakerLayout::surround5_1_5:
        return viewOf(allradmatrix::s5p1p4, order);
    case SpeakerLayout::surround7_0_4:
        return viewOf(allradmatrix::s7p0p4, order);
    case SpeakerLayout::surround7_1_4:
        return viewOf(allradmatrix::s7p1p4, order);
    case SpeakerLayout::surround7_0_2:
        return viewOf(allradmatrix::s7p0p2, order);
    case SpeakerLayout::surround7_1_2:
        return viewOf(allradmatrix::s7p1p2, order);
    case SpeakerLayout::surround5_0_5:
        return viewOf(allradmatrix::s5p0p5, order);
    case SpeakerLayout::surround7_0_5:
        return viewOf(allradmatrix::s7p0p5, order);
    case SpeakerLayout::surround7_1_5:
        return viewOf(allradmatrix::s7p1p5, order);
    case SpeakerLayout::surround7_0_6:
        return viewOf(allradmatrix::s7p0p6, order);
    case SpeakerLayout::surround7_1_6:
        return viewOf(allradmatrix::s7p1p6, order);
    case SpeakerLayout::surround9_0:
        return viewOf(allradmatrix::s9p0, order);
    case SpeakerLayout::surround9_1:
        return viewOf(allradmatrix::s9p1, order);
    case SpeakerLayout::surround9_0_4:
        return viewOf(allradmatrix::s9p0p4, order);
    case SpeakerLayout::surround9_1_4:
        return viewOf(allradmatrix::s9p1p4, order);
    case SpeakerLayout::surround9_0_6:
        return viewOf(allradmatrix::s9p0p6, order);
    case SpeakerLayout::surround9_1_6:
        return viewOf(allradmatrix::s9p1p6, order);
    case SpeakerLayout::auro5_1_4:
        return viewOf(allradmatrix::auro5p1p4, order);
    case SpeakerLayout::auro5_1_5:
        return viewOf(allradmatrix::auro5p1p5, order);
    case SpeakerLayout::auro5_1_6:
        return viewOf(allradmatrix::auro5p1p6, order);
    case SpeakerLayout::auro7_1_4:
        return viewOf(allradmatrix::auro7p1p4, order);
    case SpeakerLayout::auro7_1_5:
        return viewOf(allradmatrix::auro7p1p5, order);
    case SpeakerLayout::auro7_1_6:
        return viewOf(allradmatrix::auro7p1p6, order);
    case SpeakerLayout::surround22_2:
        return viewOf(allradmatrix::s22p2, order);
    // Any layout not matched above, ambisonic and unknown IDs included, ends here with an empty
    // view.
    default:
        return {};
    }
}

// The sampling-decoder lookup, with the same shape and fallbacks as getAllradMatrix but reading
// the samplingdecodermatrix tables. Both switches list the same layouts; only here does 5.1.5 have
// a table of its own.
DecoderMatrixView getSamplingMatrix(SpeakerLayout::ID layout, int order)
{
    // Mono and stereo return here with the same mid/side views as in getAllradMatrix, so the
    // decoding method makes no difference for them.
    if (DecoderMatrixView view; fixedMatrix(layout, order, view))
        return view;
    switch (layout)
    {
    // As in the AllRAD lookup, binaural reads the cube table.
    case SpeakerLayout::binaural:
    case SpeakerLayout::cube8ch:
        return viewOf(samplingdecodermatrix::cube, order);
    case SpeakerLayout::quad:
        return viewOf(samplingdecodermatrix::quadraphonic, order);
    case SpeakerLayout::surround5_0:
        return viewOf(samplingdecodermatrix::s5p0, order);
    case SpeakerLayout::pentagonal:
        return viewOf(samplingdecodermatrix::pentagonal, order);
    case SpeakerLayout::surround5_1:
        return viewOf(samplingdecodermatrix::s5p1, order);
    case SpeakerLayout::surround6_0:
        return viewOf(samplingdecodermatrix::s6p0, order);
    case SpeakerLayout::surround6_0Music:
        return viewOf(samplingdecodermatrix::s6p0music, order);
    case SpeakerLayout::hexagonal:
        return viewOf(samplingdecodermatrix::hexagonal, order);
    case SpeakerLayout::surround6_1:
        return viewOf(samplingdecodermatrix::s6p1, order);
    case SpeakerLayout::surround6_1Music:
        return viewOf(samplingdecodermatrix::s6p1music, order);
    case SpeakerLayout::surround7_0:
        return viewOf(samplingdecodermatrix::s7p0, order);
    case SpeakerLayout::surround7_0SDDS:
        return viewOf(samplingdecodermatrix::s7p0SDDS, order);
    case SpeakerLayout::surround7_1:
        return viewOf(samplingdecodermatrix::s7p1, order);
    case SpeakerLayout::surround7_1SDDS:
        return viewOf(samplingdecodermatrix::s7p1SDDS, order);
    case SpeakerLayout::octagonal:
        return viewOf(samplingdecodermatrix::octagonal, order);
    case SpeakerLayout::surround5_0_4:
        return viewOf(samplingdecodermatrix::s5p0p4, order);
    case SpeakerLayout::surround5_1_4:
        return viewOf(samplingdecodermatrix::s5p1p4, order);
    case SpeakerLayout::surround7_0_4:
        return viewOf(samplingdecodermatrix::s7p0p4, order);
    case SpeakerLayout::surround7_1_4:
        return viewOf(samplingdecodermatrix::s7p1p4, order);
    case SpeakerLayout::surround7_0_2:
        return viewOf(samplingdecodermatrix::s7p0p2, order);
    case SpeakerLayout::surround7_1_2:
        return viewOf(samplingdecodermatrix::s7p1p2, order);
    case SpeakerLayout::surround5_0_5:
        return viewOf(samplingdecodermatrix::s5p0p5, order);
    // Unlike getAllradMatrix, 5.1.5 reads its own table here.
    case SpeakerLayout::surround5_1_5:
        return viewOf(samplingdecodermatrix::s5p1p5, order);
    case SpeakerLayout::surround7_0_5:
        return viewOf(samplingdecodermatrix::s7p0p5, order);
    case SpeakerLayout::surround7_1_5:
        return viewOf(samplingdecodermatrix::s7p1p5, order);
    case SpeakerLayout::surround7_0_6:
        return viewOf(samplingdecodermatrix::s7p0p6, order);
    case SpeakerLayout::surround7_1_6:
        return viewOf(samplingdecodermatrix::s7p1p6, order);
    case SpeakerLayout::surround9_0:
        return viewOf(samplingdecodermatrix::s9p0, order);
    case SpeakerLayout::surround9_1:
        return viewOf(samplingdecodermatrix::s9p1, order);
    case SpeakerLayout::surround9_0_4:
        return viewOf(samplingdecodermatrix::s9p0p4, order);
    case SpeakerLayout::surround9_1_4:
        return viewOf(samplingdecodermatrix::s9p1p4, order);
    case SpeakerLayout::surround9_0_6:
        return viewOf(samplingdecodermatrix::s9p0p6, order);
    case SpeakerLayout::surround9_1_6:
        return viewOf(samplingdecodermatrix::s9p1p6, order);
    case SpeakerLayout::auro5_1_4:
        return viewOf(samplingdecodermatrix::auro5p1p4, order);
    case SpeakerLayout::auro5_1_5:
        return viewOf(samplingdecodermatrix::auro5p1p5, order);
    case SpeakerLayout::auro5_1_6:
        return viewOf(samplingdecodermatrix::auro5p1p6, order);
    case SpeakerLayout::auro7_1_4:
        return viewOf(samplingdecodermatrix::auro7p1p4, order);
    case SpeakerLayout::auro7_1_5:
        return viewOf(samplingdecodermatrix::auro7p1p5, order);
    case SpeakerLayout::auro7_1_6:
        return viewOf(samplingdecodermatrix::auro7p1p6, order);
    case SpeakerLayout::surround22_2:
        return viewOf(samplingdecodermatrix::s22p2, order);
    // Unlisted layouts get the same empty view as from getAllradMatrix.
    default:
        return {};
    }
}

} // namespace brisel
