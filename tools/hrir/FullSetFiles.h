// Writes the whole measured set for the renderer that hears every direction as measured: the raw
// responses of both ears, their directions, and the diffuse-field equaliser that belongs to all of
// them (applied once per ear after the directions are summed, which equals equalising every response).
#pragma once

#include "dsp/hrtf/DiffuseFieldEqualiser.h"
#include "SofaResponses.h"

#include <string>

namespace brisel::hrir
{

inline constexpr const char* fullSetResponsesFile = "full-set-responses.wav";
inline constexpr const char* fullSetDirectionsFile = "full-set-directions.csv";
inline constexpr const char* equaliserFile = "diffuse-field-equaliser.wav";

/** Writes the three files into outputDirectory. Throws std::runtime_error when a file cannot be
    written. */
void writeFullSet(const SofaResponses& set, int leftReceiver, const DiffuseFieldEqualiser& equaliser,
                  const std::string& outputDirectory);

} // namespace brisel::hrir
