#include "dsp/hrtf/Resampler.h"

#include <soxr.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace brisel::hrir
{

namespace
{
// The very-high-quality filter rings for about 130 input samples after the last one; without this
// room the interpolated tail of the response would be cut off.
constexpr std::size_t tailRoom = 256;
} // namespace

std::vector<double> resampleResponse(const std::vector<double>& measured, double fromRate, double toRate)
{
    auto response = measured;
    response.resize(measured.size() + tailRoom, 0.0);
    std::vector<double> result(std::size_t(std::ceil(double(response.size()) * toRate / fromRate)));

    const auto io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
    const auto quality = soxr_quality_spec(SOXR_VHQ, 0);
    std::size_t used = 0, made = 0;
    const auto error = soxr_oneshot(fromRate, toRate, 1, response.data(), response.size(), &used,
                                    result.data(), result.size(), &made, &io, &quality, nullptr);
    if (error != nullptr)
        throw std::runtime_error(std::string("libsoxr: ") + error);
    result.resize(made);

    // soxr keeps the amplitude of a signal: as a filter, the response's gain (the sum of its samples
    // at DC) would grow by toRate / fromRate. Scaling back by that ratio keeps the frequency response.
    for (auto& sample : result)
        sample *= fromRate / toRate;
    return result;
}

} // namespace brisel::hrir
