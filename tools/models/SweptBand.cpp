/*
 * Copies a 2-D section to evenly spread angles around the vertical axis and joins neighbouring
 * copies with two triangles per side. Optional fans close the ends. Each triangle is wound against
 * a point inside the band.
 */
#include "SweptBand.h"

namespace models
{

namespace
{
Point onCircle(double angle, juce::Point<double> corner)
{
    // Angle 0 puts a corner at (0, y, -r), straight in front; angle π/2 puts it at (r, y, 0), to
    // the right.
    return {corner.x * std::sin(angle), corner.y, -corner.x * std::cos(angle)};
}

Point sectionCentre(const SweptBand& band, double angle)
{
    Point sum;
    for (const auto& corner : band.section)
        sum += onCircle(angle, corner);
    return sum / double(band.section.size());
}
} // namespace

ModelMesh sweep(const SweptBand& band)
{
    ModelMesh mesh;
    const auto corners = int(band.section.size());
    // A full circle of 36 stations steps 10 degrees, leaving the last gap for the wrap-around
    // segment. An arc spreads stations - 1 steps between its end angles.
    const auto step = band.fullCircle ? juce::MathConstants<double>::twoPi / band.stations
                                      : (band.endAngle - band.startAngle) / (band.stations - 1);
    const auto angleAt = [&](double station) { return band.startAngle + station * step; };

    for (int i = 0; i < band.stations; ++i)
        for (const auto& corner : band.section)
            mesh.vertices.push_back(onCircle(angleAt(i), corner));

    const auto vertex = [&](int station, int corner)
    { return (station % band.stations) * corners + corner % corners; };
    const auto segments = band.fullCircle ? band.stations : band.stations - 1;
    const auto sides = band.sectionIsClosed ? corners : corners - 1;
    const Point up{0.0, 1.0, 0.0};

    for (int i = 0; i < segments; ++i)
    {
        auto inside = sectionCentre(band, angleAt(i + 0.5));
        if (!band.sectionIsClosed)
            inside -= up;
        for (int j = 0; j < sides; ++j)
        {
            const auto a = vertex(i, j), b = vertex(i, j + 1), c = vertex(i + 1, j + 1), d = vertex(i + 1, j);
            mesh.addTriangleFacingAwayFrom(inside, a, b, c);
            mesh.addTriangleFacingAwayFrom(inside, a, c, d);
        }
    }

    if (band.caps != SweptBand::Caps::none)
    {
        const auto last = band.stations - 1;
        for (const auto& [station, neighbour] : {std::pair{0, 1}, std::pair{last, last - 1}})
        {
            const auto inside = sectionCentre(band, angleAt(neighbour));
            // With 4 corners a flat cap fans j = 2 and 3. The closing kind adds j = 4, whose
            // corner wraps to 0 and repeats the fan's first vertex.
            const auto fanEnd = band.caps == SweptBand::Caps::fanClosingOnFirst ? corners + 1 : corners;
            for (int j = 2; j < fanEnd; ++j)
                mesh.addTriangleFacingAwayFrom(inside, vertex(station, 0), vertex(station, j - 1),
                                               vertex(station, j));
        }
    }
    return mesh;
}

} // namespace models
