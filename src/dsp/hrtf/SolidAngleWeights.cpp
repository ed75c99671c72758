#include "dsp/hrtf/SolidAngleWeights.h"

#include <algorithm>
#include <array>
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

// The directions sorted into cubes of the space around the unit sphere, so that a lattice point only
// looks at the directions in its own cube and the 26 around it. A cube's edge is at least the
// straight-line distance of the largest cell radius, so nothing within reach is missed.
class DirectionGrid
{
public:
    DirectionGrid(const std::vector<Direction>& unit, double reach)
        : cellsPerAxis(std::max(1, int(2.0 / reach))), cellSize(2.0 / cellsPerAxis),
          cells(std::size_t(cellsPerAxis * cellsPerAxis * cellsPerAxis))
    {
        for (std::size_t m = 0; m < unit.size(); ++m)
            cells[indexOf(cellOf(unit[m]))].push_back(m);
    }

    /** Calls visit(m) for every direction near p, in no particular order. */
    template <typename Visit>
    void forEachNear(const Direction& p, Visit&& visit) const
    {
        const auto centre = cellOf(p);
        for (auto dx = -1; dx <= 1; ++dx)
            for (auto dy = -1; dy <= 1; ++dy)
                for (auto dz = -1; dz <= 1; ++dz)
                {
                    const std::array<int, 3> cell{centre[0] + dx, centre[1] + dy, centre[2] + dz};
                    if (std::all_of(cell.begin(), cell.end(), [this](int c) { return c >= 0 && c < cellsPerAxis; }))
                        for (const auto m : cells[indexOf(cell)])
                            visit(m);
                }
    }

private:
    int coordinateCell(double v) const { return std::clamp(int((v + 1.0) / cellSize), 0, cellsPerAxis - 1); }
    std::array<int, 3> cellOf(const Direction& d) const
    {
        return {coordinateCell(d.x), coordinateCell(d.y), coordinateCell(d.z)};
    }
    std::size_t indexOf(const std::array<int, 3>& c) const
    {
        return std::size_t((c[0] * cellsPerAxis + c[1]) * cellsPerAxis + c[2]);
    }

    int cellsPerAxis;
    double cellSize;
    std::vector<std::vector<std::size_t>> cells;
};
} // namespace

std::vector<double> solidAngleWeights(const std::vector<Direction>& directions, double maxCellRadiusDegrees)
{
    std::vector<Direction> unit;
    for (const auto& d : directions)
        unit.push_back(normalised(d));

    const auto minCosine = std::cos(maxCellRadiusDegrees / degreesPerRadian);
    // The straight-line distance of the cell radius, with room for rounding.
    const auto reach = 1.01 * std::sqrt(2.0 - 2.0 * minCosine) + 1e-9;
    const DirectionGrid grid(unit, reach);

    std::vector<double> weights(directions.size(), 0.0);
    for (auto i = 0; i < latticePoints; ++i)
    {
        const auto p = latticePoint(i);
        // The nearest direction within the radius; of equally near ones the last, as a scan in order
        // would find it.
        auto nearest = unit.size();
        auto bestCosine = minCosine;
        grid.forEachNear(p,
                         [&](std::size_t m)
                         {
                             const auto cosine = p.x * unit[m].x + p.y * unit[m].y + p.z * unit[m].z;
                             if (cosine > bestCosine ||
                                 (cosine == bestCosine && (nearest == unit.size() || m > nearest)))
                             {
                                 bestCosine = cosine;
                                 nearest = m;
                             }
                         });
        if (nearest < unit.size())
            weights[nearest] += 1.0 / latticePoints;
    }
    return weights;
}

} // namespace brisel::hrir
