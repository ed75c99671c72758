// Changes the sample rate of an impulse response with libsoxr (very high quality) while keeping the
// filter it describes.
#pragma once

#include <vector>

namespace brisel::hrir
{

/** The response at the new rate, with the same frequency response below the lower Nyquist
    frequency. Throws std::runtime_error when libsoxr fails. */
std::vector<double> resampleResponse(const std::vector<double>& measured, double fromRate, double toRate);

} // namespace brisel::hrir
