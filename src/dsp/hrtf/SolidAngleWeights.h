#pragma once

// The share of the sphere each measured direction stands for, so that an average over a set that is
// measured more densely in some regions than in others (rings of equal elevation, a hole below the
// head) weighs every part of the sphere alike.

#include "dsp/hrtf/Direction.h"

#include <vector>

namespace brisel::hrir
{

/** One weight per direction: the fraction of the sphere that lies closer to it than to any other
    direction and at most `maxCellRadiusDegrees` from it (a region with no measurement nearby counts
    for none). Estimated on a fixed, evenly spread lattice of points, so the result is the same on
    every run. The weights sum to at most 1. */
std::vector<double> solidAngleWeights(const std::vector<Direction>& directions, double maxCellRadiusDegrees);

} // namespace brisel::hrir
