#include "dsp/hrtf/SolidAngleWeights.h"

#include <cmath>

namespace brisel::hrir
{
namespace
{
// About 0.1 square degrees per point: far finer than the spacing of any measured set.
constexpr int latticePoints = 1 << 19;

// Point i of a Fibonacci lattice: equal-area rings in z, golden-angle steps in azimuth.
Direction latticePoint(int i)
{
    constexpr double goldenAngle = 2.399963229728653;
    const auto z = 1.0 - (2.0 * i + 1.0) / latticePoints;
    const auto radius = std::sqrt(1.0 - z * z);
    const auto angle = goldenAngle * i;
    return {radius * std::cos(angle), radius * std::sin(angle), z};
}
} // namespace

std::vector<double> solidAngleWeights(const std::vector<Direction>& directions, double maxCellRadiusDegrees)
{
    std::vector<Direction> unit;
    for (const auto& d : directions)
        unit.push_back(normalised(d));

    const auto minCosine = std::cos(maxCellRadiusDegrees / degreesPerRadian);
    std::vector<double> weights(directions.size(), 0.0);
    for (auto i = 0; i < latticePoints; ++i)
    {
        const auto p = latticePoint(i);
        auto nearest = unit.size();
        auto bestCosine = minCosine;
        for (std::size_t m = 0; m < unit.size(); ++m)
        {
            const auto cosine = p.x * unit[m].x + p.y * unit[m].y + p.z * unit[m].z;
            if (cosine >= bestCosine)
            {
                bestCosine = cosine;
                nearest = m;
            }
        }
        if (nearest < unit.size())
            weights[nearest] += 1.0 / latticePoints;
    }
    return weights;
}

} // namespace brisel::hrir
