/*
 * Refuses a measured set through three checks in rising cost: the count of directions, then each
 * cube corner's angle to its nearest measured direction, then the share of the sphere the
 * solid-angle weights cover. The first check that fails throws RefusedSet with its message, so the
 * later checks only run on sets that passed the earlier ones.
 */
#include "dsp/hrtf/SetCoverage.h"

#include "dsp/hrtf/CubeCorners.h"
#include "dsp/hrtf/DiffuseFieldEqualiser.h"
#include "dsp/hrtf/SofaReader.h"
#include "dsp/hrtf/SolidAngleWeights.h"

#include <cmath>
#include <cstdio>
#include <numeric>

namespace brisel::hrir
{

void requireCoverage(const MeasuredResponses& set)
{
    const auto count = set.numMeasurements();
    if (count < minDirections)
        throw RefusedSet("The set holds " + std::to_string(count) + " directions; at least " +
                         std::to_string(minDirections) + " are needed.");

    std::vector<Direction> directions;
    for (std::size_t m = 0; m < count; ++m)
        directions.push_back(set.direction(m));

    // One buffer serves both messages; snprintf cuts a message longer than 299 characters rather
    // than writing past it.
    char text[300];
    for (const auto& corner : cubeCorners)
    {
        // Starts at 180 degrees, the widest angle two directions can make, so any measured
        // direction can lower it; a nearest direction 12 degrees off a corner exceeds the
        // 10-degree limit and refuses the set.
        auto nearest = 180.0;
        for (const auto& d : directions)
            nearest = std::fmin(nearest, angleBetweenDegrees(d, corner.direction));
        if (nearest > maxCornerDistanceDegrees)
        {
            std::snprintf(text, sizeof text,
                          "No measured direction lies within %.0f degrees of the %s corner (azimuth %+.0f, "
                          "elevation %+.0f); the nearest is %.1f degrees away.",
                          maxCornerDistanceDegrees, corner.description, azimuthDegrees(corner.direction),
                          elevationDegrees(corner.direction), nearest);
            throw RefusedSet(text);
        }
    }

    const auto weights = solidAngleWeights(directions, DiffuseFieldEqualiser::maxCellRadiusDegrees);
    // Each weight is a fraction of the sphere, so their sum is the covered share from 0 to 1;
    // weights summing to 0.42 fall below 0.5 and are reported as 42%.
    const auto covered = std::accumulate(weights.begin(), weights.end(), 0.0);
    if (covered < minCoveredShare)
    {
        std::snprintf(text, sizeof text,
                      "The measured directions cover %.0f%% of the sphere (within %.0f degrees of one); at least "
                      "%.0f%% are needed.",
                      100.0 * covered, DiffuseFieldEqualiser::maxCellRadiusDegrees, 100.0 * minCoveredShare);
        throw RefusedSet(text);
    }
}

} // namespace brisel::hrir
