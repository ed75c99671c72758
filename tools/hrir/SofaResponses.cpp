/*
 * Reads a SOFA file through libmysofa and serves it as MeasuredResponses. The constructor loads
 * the file, rejects any shape the tool cannot use, then converts source positions to Cartesian so
 * that direction() can read them as x, y, z triples. The loaded structure is owned by the
 * unique_ptr and released with mysofa_free, and every accessor reads straight from it.
 */
#include "SofaResponses.h"

#include <mysofa.h>

#include <algorithm>
#include <stdexcept>

namespace brisel::hrir
{
namespace
{
MYSOFA_HRTF* load(const std::string& path)
{
    int error = 0;
    auto* hrtf = mysofa_load(path.c_str(), &error);
    // Both a null result and any code other than MYSOFA_OK count as failure.
    if (hrtf == nullptr || error != MYSOFA_OK)
        throw std::runtime_error("cannot read SOFA file " + path + " (libmysofa error " +
                                 std::to_string(error) + ")");
    return hrtf;
}

void requireUsable(const MYSOFA_HRTF& hrtf)
{
    if (hrtf.R != 2 || hrtf.N == 0 || hrtf.M == 0)
        throw std::runtime_error("SOFA file does not hold two-ear impulse responses");
    if (hrtf.DataSamplingRate.elements != 1)
        throw std::runtime_error("SOFA file has more than one sample rate");

    // The raw responses are used as they are: a separate broadband delay would be lost.
    const auto* delays = hrtf.DataDelay.values;
    if (std::any_of(delays, delays + hrtf.DataDelay.elements, [](float d) { return d != 0.0f; }))
        throw std::runtime_error("SOFA file stores separate delays");
}
} // namespace

void SofaResponses::Free::operator()(MYSOFA_HRTF* h) const
{
    mysofa_free(h);
}

// If requireUsable throws, the already-built unique_ptr member is destroyed, which frees the
// loaded file.
SofaResponses::SofaResponses(const std::string& path) : hrtf(load(path))
{
    requireUsable(*hrtf);
    mysofa_tocartesian(hrtf.get());
}

double SofaResponses::sampleRate() const
{
    return hrtf->DataSamplingRate.values[0];
}

std::size_t SofaResponses::numMeasurements() const
{
    return hrtf->M;
}

Direction SofaResponses::direction(std::size_t measurement) const
{
    // SOFA axes: x front, y left, z up.
    const auto* p = hrtf->SourcePosition.values + 3 * measurement;
    // Scene x is the negated SOFA y, and scene y is the SOFA x, so a source straight ahead at (1,
    // 0, 0) becomes (0, 1, 0).
    return normalised({-p[1], p[0], p[2]});
}

std::size_t SofaResponses::nearestMeasurement(const Direction& wanted) const
{
    std::size_t best = 0;
    // The strict comparison keeps the lowest-numbered measurement among equally close ones.
    for (std::size_t m = 1; m < numMeasurements(); ++m)
        if (angleBetweenDegrees(direction(m), wanted) < angleBetweenDegrees(direction(best), wanted))
            best = m;
    return best;
}

std::vector<double> SofaResponses::response(std::size_t measurement, int receiver) const
{
    // With R = 2, as requireUsable demands, measurement 2 and receiver 1 start (2·2 + 1)·N = 5N
    // values in.
    const auto* first = hrtf->DataIR.values + (measurement * hrtf->R + std::size_t(receiver)) * hrtf->N;
    return {first, first + hrtf->N};
}

} // namespace brisel::hrir
