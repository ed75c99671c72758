#pragma once

// Order-7 AllRAD decoder design for one loudspeaker layout: VBAP over the layout's hull (with
// imaginary speakers where the layout leaves gaps), sampled on a dense spherical grid and projected
// onto the harmonics of the system's convention (see dsp/ambisonics/SHEval.h).
//
// AllRAD: F. Zotter and M. Frank, "All-Round Ambisonic Panning and Decoding", J. Audio Eng. Soc. 60 (10),
// 807-820, 2012. VBAP: V. Pulkki, "Virtual Sound Source Positioning Using Vector Base Amplitude
// Panning", J. Audio Eng. Soc. 45 (6), 456-466, 1997.

#include "Vec3.h"

#include <vector>

namespace brisel::allrad
{

struct LayoutSpeaker
{
    Vec3 position; // scene frame, any length
    bool isLfe = false;
};

/** 64 x speakers.size() gains, row-major (row = ACN channel, column = speaker), LFE columns zero. Throws
    std::runtime_error when the layout cannot be triangulated around the listener. */
std::vector<double> designAllRadDecoder(const std::vector<LayoutSpeaker>& speakers);

} // namespace brisel::allrad
