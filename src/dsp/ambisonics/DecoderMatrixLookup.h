#pragma once

// Which gain matrix decodes to which output layout: the fixed mid/side matrices of mono and stereo,
// the sampling tables and the AllRAD tables. Any thread, no allocation (the tables exist from load).

#include "dsp/ambisonics/DecoderGainMatrix.h"
#include "shared/ChannelConfig.h"

namespace brisel
{

/** The part of a 64-row table a decoder of a given order uses; gains is row-major with numSpeakers
    columns. A layout without a matrix gives {nullptr, 0, 0}. */
struct DecoderMatrixView
{
    const float* gains = nullptr;
    int numSpeakers = 0;
    int numRows = 0;
};

/** Mono output: W alone. */
inline constexpr DecoderGainMatrix<7, 1, float> monoMs = {{1.0f}};
/** Stereo output: left = (W + Y) / 2, right = (W - Y) / 2, Y pointing left. */
inline constexpr DecoderGainMatrix<7, 2, float> stereoMs = {{0.5f, 0.5f, 0.5f, -0.5f}};

/** (order + 1)^2 rows of the layout's AllRAD table (5.1.5ch reuses 5.1.4ch, binaural the cube). The
    order is clamped to -1 ... 7, so no view reaches past its table. */
DecoderMatrixView getAllradMatrix(SpeakerLayout::ID layout, int order);
/** (order + 1)^2 rows of the layout's sampling table (binaural uses the cube); order clamped as above. */
DecoderMatrixView getSamplingMatrix(SpeakerLayout::ID layout, int order);

} // namespace brisel
