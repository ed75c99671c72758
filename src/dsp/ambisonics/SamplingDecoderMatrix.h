/*
 * Builds fixed decoding matrices that turn ambisonic harmonics of order 7 into speaker feeds, one
 * matrix per named speaker layout. genSamplingDecodeMatrix looks up the layout's speakers in
 * order, evaluates the spherical harmonics at each speaker's position and writes them as that
 * speaker's column. Each column is scaled by the same weight, so the matrix depends only on the
 * speaker directions and their count. The inline tables below call it once each with the speaker
 * count written by hand. That count must match the catalogue entry, or initialisation throws.
 */
#pragma once

// Sampling decoders (mode matching by sampling): each speaker's column holds the harmonics of its
// direction scaled by sqrt(4 pi / N). The named tables are built once while the plug-in loads, each
// behind its own initialisation guard; read them from any thread afterwards.

#include "dsp/ambisonics/DecoderGainMatrix.h"
#include "dsp/ambisonics/SHEval.h"
#include "shared/ChannelConfig.h"

#include <cmath>
#include <stdexcept>

namespace brisel::samplingdecodermatrix
{

/** The sampling decoder of a layout with N speakers (LFE columns stay zero, but count in N). Throws
    std::out_of_range for a layout or speaker missing from the catalogue and std::invalid_argument when
    the layout does not have N speakers. */
template <int Order, int N, typename T>
DecoderGainMatrix<Order, N, T> genSamplingDecodeMatrix(SpeakerLayout::ID layout)
{
    // The speakers vector fixes the column order: column j is the j-th speaker of the catalogue
    // entry. A host channel mapped through this matrix must follow that same order.
    const auto& speakers = layoutDefs().at(layout).speakers;
    // N is a template argument, so it cannot be read from the layout. This check is the only link
    // between the hand-written counts below and the catalogue.
    if (speakers.size() != static_cast<std::size_t>(N))
        throw std::invalid_argument("layout speaker count differs from the decoder's");

    // LFE columns are skipped below and keep whatever the matrix holds on construction. The header
    // promises zero for them.
    DecoderGainMatrix<Order, N, T> matrix;
    // The weight depends only on N. For N = 8 it is sqrt(4π/8) = sqrt(π/2) ≈ 1.2533, and for N = 4
    // it is sqrt(π) ≈ 1.7725. With more speakers, each one carries less of the signal.
    const double weight = std::sqrt(4.0 * 3.14159265358979323846 / N);
    for (int j = 0; j < N; ++j)
    {
        const auto& info = speaker::definitions().at(speakers[static_cast<std::size_t>(j)]);
        // An LFE speaker still counts in N, and so in the weight. A 5.1 layout therefore uses
        // sqrt(4π/6) for its five full-range columns, not sqrt(4π/5).
        if (info.type == speaker::Type::lfe)
            continue;
        const auto& p = info.position;
        // The position is passed as (-y, x, z), not (x, y, z). Changing that order or sign turns
        // every decoder, so it must match the axis convention SHEval is built for.
        const auto y = constexprsheval::SHEval<Order, false>{}(-p.y, p.x, p.z);
        // Each row k takes the k-th harmonic of the speaker's direction, times the weight,
        // narrowed to T.
        for (int k = 0; k < matrix.numRows; ++k)
            matrix(k, j) = static_cast<T>(y[static_cast<std::size_t>(k)] * weight);
    }
    return matrix;
}

// Each table is an inline variable initialised at program start. An exception thrown here, from a
// missing layout or a wrong count, cannot be caught and ends the program. Adding a layout means
// checking its speaker count, LFE included, against the catalogue: 5.1 is 6 and 22.2 is 24.
inline const auto cube = genSamplingDecodeMatrix<7, 8, float>(SpeakerLayout::cube8ch);
inline const auto quadraphonic = genSamplingDecodeMatrix<7, 4, float>(SpeakerLayout::quad);
inline const auto s5p0 = genSamplingDecodeMatrix<7, 5, float>(SpeakerLayout::surround5_0);
inline const auto pentagonal = genSamplingDecodeMatrix<7, 5, float>(SpeakerLayout::pentagonal);
inline const auto s5p1 = genSamplingDecodeMatrix<7, 6, float>(SpeakerLayout::surround5_1);
inline const auto s6p0 = genSamplingDecodeMatrix<7, 6, float>(SpeakerLayout::surround6_0);
inline const auto s6p0music = genSamplingDecodeMatrix<7, 6, float>(SpeakerLayout::surround6_0Music);
inline const auto hexagonal = genSamplingDecodeMatrix<7, 6, float>(SpeakerLayout::hexagonal);
inline const auto s6p1 = genSamplingDecodeMatrix<7, 7, float>(SpeakerLayout::surround6_1);
inline const auto s6p1music = genSamplingDecodeMatrix<7, 7, float>(SpeakerLayout::surround6_1Music);
inline const auto s7p0 = genSamplingDecodeMatrix<7, 7, float>(SpeakerLayout::surround7_0);
inline const auto s7p0SDDS = genSamplingDecodeMatrix<7, 7, float>(SpeakerLayout::surround7_0SDDS);
inline const auto s7p1 = genSamplingDecodeMatrix<7, 8, float>(SpeakerLayout::surround7_1);
inline const auto s7p1SDDS = genSamplingDecodeMatrix<7, 8, float>(SpeakerLayout::surround7_1SDDS);
inline const auto octagonal = genSamplingDecodeMatrix<7, 8, float>(SpeakerLayout::octagonal);
inline const auto s5p0p4 = genSamplingDecodeMatrix<7, 9, float>(SpeakerLayout::surround5_0_4);
inline const auto s5p1p4 = genSamplingDecodeMatrix<7, 10, float>(SpeakerLayout::surround5_1_4);
inline const auto s7p0p4 = genSamplingDecodeMatrix<7, 11, float>(SpeakerLayout::surround7_0_4);
inline const auto s7p1p4 = genSamplingDecodeMatrix<7, 12, float>(SpeakerLayout::surround7_1_4);
inline const auto s7p0p2 = genSamplingDecodeMatrix<7, 9, float>(SpeakerLayout::surround7_0_2);
inline const auto s7p1p2 = genSamplingDecodeMatrix<7, 10, float>(SpeakerLayout::surround7_1_2);
inline const auto s5p0p5 = genSamplingDecodeMatrix<7, 10, float>(SpeakerLayout::surround5_0_5);
inline const auto s5p1p5 = genSamplingDecodeMatrix<7, 11, float>(SpeakerLayout::surround5_1_5);
inline const auto s7p0p5 = genSamplingDecodeMatrix<7, 12, float>(SpeakerLayout::surround7_0_5);
inline const auto s7p1p5 = genSamplingDecodeMatrix<7, 13, float>(SpeakerLayout::surround7_1_5);
inline const auto s7p0p6 = genSamplingDecodeMatrix<7, 13, float>(SpeakerLayout::surround7_0_6);
inline const auto s7p1p6 = genSamplingDecodeMatrix<7, 14, float>(SpeakerLayout::surround7_1_6);
inline const auto s9p0 = genSamplingDecodeMatrix<7, 9, float>(SpeakerLayout::surround9_0);
inline const auto s9p1 = genSamplingDecodeMatrix<7, 10, float>(SpeakerLayout::surround9_1);
inline const auto s9p0p4 = genSamplingDecodeMatrix<7, 13, float>(SpeakerLayout::surround9_0_4);
inline const auto s9p1p4 = genSamplingDecodeMatrix<7, 14, float>(SpeakerLayout::surround9_1_4);
inline const auto s9p0p6 = genSamplingDecodeMatrix<7, 15, float>(SpeakerLayout::surround9_0_6);
inline const auto s9p1p6 = genSamplingDecodeMatrix<7, 16, float>(SpeakerLayout::surround9_1_6);
inline const auto auro5p1p4 = genSamplingDecodeMatrix<7, 10, float>(SpeakerLayout::auro5_1_4);
inline const auto auro5p1p5 = genSamplingDecodeMatrix<7, 11, float>(SpeakerLayout::auro5_1_5);
inline const auto auro5p1p6 = genSamplingDecodeMatrix<7, 12, float>(SpeakerLayout::auro5_1_6);
inline const auto auro7p1p4 = genSamplingDecodeMatrix<7, 12, float>(SpeakerLayout::auro7_1_4);
inline const auto auro7p1p5 = genSamplingDecodeMatrix<7, 13, float>(SpeakerLayout::auro7_1_5);
inline const auto auro7p1p6 = genSamplingDecodeMatrix<7, 14, float>(SpeakerLayout::auro7_1_6);
inline const auto s22p2 = genSamplingDecodeMatrix<7, 24, float>(SpeakerLayout::surround22_2);

} // namespace brisel::samplingdecodermatrix
