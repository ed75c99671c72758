#pragma once
// The nine models that picture an ambisonic sound field in the 3-D view, compiled in as OBJ text
// (resources/models, written by tools/models). Each name is the embedded file that holds the model's
// text. Constant data; any thread.

#include <array>

namespace ModelSources
{

inline constexpr const char* smallRing = "smallRing.obj";
inline constexpr const char* largeRing = "largeRing.obj";
inline constexpr const char* leftWall = "leftWall.obj";
inline constexpr const char* rightWall = "rightWall.obj";
inline constexpr const char* arc0 = "arc0.obj";
inline constexpr const char* arc1 = "arc1.obj";
inline constexpr const char* arc2 = "arc2.obj";
inline constexpr const char* centerCircle = "centerCircle.obj";
inline constexpr const char* polySphere = "polySphere.obj";

/** The models by part number, 0 to 8: parts 0 to 7 are drawn as surfaces, part 8 as a wire sphere. */
inline constexpr std::array<const char*, 9> byPart{smallRing, largeRing, leftWall,     rightWall, arc0,
                                                   arc1,      arc2,      centerCircle, polySphere};

} // namespace ModelSources
