// The eight cube corners the binaural responses are made for, in cube channel order, with the
// resource file name of each.
#pragma once

#include "dsp/hrtf/Direction.h"

#include <array>

namespace brisel::hrir
{

/** Hz: the rate the eight corner responses are stored at, high enough that the plug-in's resampling to
    any processing rate keeps their band. */
inline constexpr int cornerResponseRate = 192000;

struct CubeCorner
{
    const char* fileName;
    const char* description;
    Direction direction;
};

inline const std::array<CubeCorner, 8> cubeCorners{{
    {"01_FLb.wav", "front left bottom", {-1.0, 1.0, -1.0}},
    {"02_FRb.wav", "front right bottom", {1.0, 1.0, -1.0}},
    {"03_RLb.wav", "rear left bottom", {-1.0, -1.0, -1.0}},
    {"04_RRb.wav", "rear right bottom", {1.0, -1.0, -1.0}},
    {"05_FLt.wav", "front left top", {-1.0, 1.0, 1.0}},
    {"06_FRt.wav", "front right top", {1.0, 1.0, 1.0}},
    {"07_RLt.wav", "rear left top", {-1.0, -1.0, 1.0}},
    {"08_RRt.wav", "rear right top", {1.0, -1.0, 1.0}},
}};

inline bool isLeft(const CubeCorner& corner)
{
    return corner.direction.x < 0.0;
}

} // namespace brisel::hrir
