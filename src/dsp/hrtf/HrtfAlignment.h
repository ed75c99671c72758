#pragma once
// When each response of a measured set starts, chosen so that the responses of neighbouring directions,
// moved by these times, line up and add up without cancelling each other: the renderer mixes the
// responses of the three measured directions around a source after moving each forward by its time,
// and delays the mix by the mixed time.
//
// First each response's onset: where it first reaches a twentieth of its peak (read between samples
// through a band-limited interpolator). Then the onsets of each ear are adjusted together so that, along
// every edge of the net of measured directions, the difference of the two times is the lag at which the
// two responses correlate best between 1 and 10 kHz (where mixing would cancel), each edge weighted by
// how alike the two responses are, and every time held near its onset: a weighted least-squares fit,
// solved by Gauss-Seidel iteration.
//
// Pure function of the set; any thread outside the audio thread (it allocates and takes a fraction of
// a second for a set of several hundred directions).

#include "dsp/hrtf/HrtfSet.h"
#include "dsp/hrtf/HrtfTriangulation.h"

#include <vector>

namespace brisel
{

/** Seconds from the start of each response to its aligned onset: element 2 m + ear (ear 0 left, 1 right)
    for measurement m. The set must be usable (findProblem empty) and the triangulation made from its
    directions. */
std::vector<double> alignedOnsets(const HrtfSet& set, const HrtfTriangulation& triangulation);

} // namespace brisel
