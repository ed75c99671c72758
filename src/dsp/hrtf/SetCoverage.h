#pragma once
// Whether a measured set covers enough of the sphere to be heard through: enough directions, enough of
// the sphere within reach of one (the diffuse-field average needs it), and a measurement near each
// corner of the cube the headphone renderer places its virtual speakers at. Pure; any thread but the
// audio thread.

#include "dsp/hrtf/MeasuredResponses.h"

namespace brisel::hrir
{

inline constexpr std::size_t minDirections = 50;
/** Share of the sphere, 0 to 1, that must lie within DiffuseFieldEqualiser::maxCellRadiusDegrees of a
    measured direction. */
inline constexpr double minCoveredShare = 0.5;
/** Degrees; further away, a corner's response would belong to another direction. */
inline constexpr double maxCornerDistanceDegrees = 10.0;

/** Throws RefusedSet (SofaReader.h) with a message for the user when the set fails a rule above. */
void requireCoverage(const MeasuredResponses& set);

} // namespace brisel::hrir
