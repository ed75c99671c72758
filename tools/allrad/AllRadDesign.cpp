#include "AllRadDesign.h"

#include "ConvexHull.h"
#include "dsp/ambisonics/SHEval.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace brisel::allrad
{
namespace
{
constexpr int order = 7;
constexpr int numHarmonics = (order + 1) * (order + 1);
constexpr int gridSize = 5200;
constexpr double pi = 3.14159265358979323846;
// A layout counts as covering a pole when a speaker is this close to it (cosine of 10 degrees).
constexpr double poleCoverage = 0.98480775301220806;

std::array<double, numHarmonics> harmonicsOf(Vec3 direction)
{
    return constexprsheval::SHEval<order, false>{}(-direction.y, direction.x, direction.z);
}

/** Golden-angle spiral: nearly uniform directions, equal weights. */
std::vector<Vec3> fibonacciGrid(int size)
{
    std::vector<Vec3> grid;
    grid.reserve(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
    {
        const double z = 1.0 - 2.0 * (i + 0.5) / size;
        const double radius = std::sqrt(1.0 - z * z);
        const double phi = pi * (1.0 + std::sqrt(5.0)) * (i + 0.5);
        grid.push_back({radius * std::cos(phi), radius * std::sin(phi), z});
    }
    return grid;
}

/** VBAP over the real speakers plus imaginary ones; an imaginary speaker's gain is handed on to its
    real neighbours on the hull, keeping the energy at 1. */
class PanningHull
{
public:
    explicit PanningHull(std::vector<Vec3> realDirections)
        : points(std::move(realDirections)), numReal(static_cast<int>(points.size()))
    {
        addMissingPoles();
        triangulate();
        collectNeighbours();
    }

    /** Gains of the real speakers for one direction. */
    std::vector<double> pan(Vec3 direction) const
    {
        const auto [triangle, cornerGains] = findTriangle(direction);
        std::vector<double> gains(static_cast<size_t>(numReal), 0.0);

        double energy = 0.0;
        for (double g : cornerGains)
            energy += g * g;
        const double norm = 1.0 / std::sqrt(energy);

        std::vector<std::pair<int, double>> imaginary;
        double realSum = 0.0;
        for (int c = 0; c < 3; ++c)
        {
            const int corner = triangles[triangle][c];
            const double g = cornerGains[c] * norm;
            if (corner < numReal)
            {
                gains[static_cast<size_t>(corner)] += g;
                realSum += g;
            }
            else
                imaginary.emplace_back(corner, g);
        }

        for (const auto& [corner, g] : imaginary)
        {
            const auto& around = neighbours[static_cast<size_t>(corner - numReal)];
            const double n = static_cast<double>(around.size());
            // One imaginary corner: solve n g^2 f^2 + 2 g realSum f - g^2 = 0 for the energy to stay 1
            // (its two real corners are among its neighbours). More than one: plain 1/sqrt(n).
            double f = 1.0 / std::sqrt(n);
            if (imaginary.size() == 1 && g > 0.0)
                f = (std::sqrt(realSum * realSum + n * g * g) - realSum) / (n * g);
            for (int k : around)
                gains[static_cast<size_t>(k)] += f * g;
        }
        return gains;
    }

private:
    void addMissingPoles()
    {
        const auto covered = [this](double sign) {
            return std::any_of(points.begin(), points.end(),
                               [sign](Vec3 p) { return sign * p.z > poleCoverage; });
        };
        if (!covered(1.0))
            points.push_back({0.0, 0.0, 1.0});
        if (!covered(-1.0))
            points.push_back({0.0, 0.0, -1.0});
    }

    // Faces with four or more corners (the sides of a cube) get an imaginary speaker at their centre, so
    // that they split into symmetric triangles.
    void triangulate()
    {
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            const ConvexHull hull = computeConvexHull(points);
            if (hull.polygonFaces.empty())
            {
                triangles = hull.triangles;
                return;
            }
            for (const auto& face : hull.polygonFaces)
            {
                Vec3 centre;
                for (int corner : face)
                    centre = centre + points[static_cast<size_t>(corner)];
                points.push_back(normalised(centre));
            }
        }
        throw std::runtime_error("speaker hull does not triangulate");
    }

    void collectNeighbours()
    {
        neighbours.assign(points.size() - static_cast<size_t>(numReal), {});
        for (const auto& triangle : triangles)
            for (int c : triangle)
            {
                if (c < numReal)
                    continue;
                auto& around = neighbours[static_cast<size_t>(c - numReal)];
                for (int other : triangle)
                    if (other < numReal && std::find(around.begin(), around.end(), other) == around.end())
                        around.push_back(other);
            }
    }

    /** The triangle whose VBAP gains are all (nearly) non-negative, with those gains clipped at 0. */
    std::pair<size_t, std::array<double, 3>> findTriangle(Vec3 p) const
    {
        size_t best = 0;
        std::array<double, 3> bestGains{};
        double bestMinimum = -1e300;
        for (size_t t = 0; t < triangles.size(); ++t)
        {
            const Vec3 l1 = points[static_cast<size_t>(triangles[t][0])];
            const Vec3 l2 = points[static_cast<size_t>(triangles[t][1])];
            const Vec3 l3 = points[static_cast<size_t>(triangles[t][2])];
            const double det = dot(l1, cross(l2, l3));
            const std::array<double, 3> g{dot(p, cross(l2, l3)) / det, dot(p, cross(l3, l1)) / det,
                                          dot(p, cross(l1, l2)) / det};
            const double minimum = std::min({g[0], g[1], g[2]});
            if (minimum > bestMinimum)
            {
                best = t;
                bestGains = g;
                bestMinimum = minimum;
            }
        }
        if (bestMinimum < -1e-6)
            throw std::runtime_error("speaker hull does not enclose the listener");
        for (double& g : bestGains)
            g = std::max(g, 0.0);
        return {best, bestGains};
    }

    std::vector<Vec3> points; // real speakers first, then imaginary ones
    int numReal;
    std::vector<std::array<int, 3>> triangles;
    std::vector<std::vector<int>> neighbours; // real neighbours of each imaginary speaker
};
} // namespace

std::vector<double> designAllRadDecoder(const std::vector<LayoutSpeaker>& speakers)
{
    std::vector<Vec3> directions;
    std::vector<size_t> columns;
    for (size_t j = 0; j < speakers.size(); ++j)
        if (!speakers[j].isLfe)
        {
            directions.push_back(normalised(speakers[j].position));
            columns.push_back(j);
        }

    const PanningHull hull(directions);
    const size_t numReal = directions.size();

    // Project the panning functions onto the harmonics: D = G^T Y (the quadrature weight 4 pi / K is a
    // constant factor, removed by the normalisation below).
    std::vector<std::array<double, numHarmonics>> decoder(numReal, std::array<double, numHarmonics>{});
    for (const Vec3& direction : fibonacciGrid(gridSize))
    {
        const auto gains = hull.pan(direction);
        const auto y = harmonicsOf(direction);
        for (size_t j = 0; j < numReal; ++j)
            if (gains[j] != 0.0)
                for (int k = 0; k < numHarmonics; ++k)
                    decoder[j][static_cast<size_t>(k)] += gains[j] * y[static_cast<size_t>(k)];
    }

    // Scale so that a plane wave from the loudest speaker direction decodes to a gain vector of length
    // 1 / sqrt(4 pi), which is what an orthonormal encoder's unit source calls for.
    double loudest = 0.0;
    for (const Vec3& direction : directions)
    {
        const auto y = harmonicsOf(direction);
        double energy = 0.0;
        for (const auto& row : decoder)
        {
            double g = 0.0;
            for (int k = 0; k < numHarmonics; ++k)
                g += row[static_cast<size_t>(k)] * y[static_cast<size_t>(k)];
            energy += g * g;
        }
        loudest = std::max(loudest, std::sqrt(energy));
    }
    const double scale = 1.0 / (std::sqrt(4.0 * pi) * loudest);

    std::vector<double> table(static_cast<size_t>(numHarmonics) * speakers.size(), 0.0);
    for (size_t j = 0; j < numReal; ++j)
        for (int k = 0; k < numHarmonics; ++k)
            table[static_cast<size_t>(k) * speakers.size() + columns[j]] =
                decoder[j][static_cast<size_t>(k)] * scale;
    return table;
}

} // namespace brisel::allrad
