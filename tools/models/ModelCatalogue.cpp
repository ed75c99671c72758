/*
 * Lists the field-picture models, each with its embedded file name, description, builder and
 * target box, and turns one of them into OBJ text. Builders are small SweptBand sweeps or the
 * geodesic sphere. objText runs the builder, then fitToExtent stretches each axis onto the box
 * before writing. Most boxes already match the swept geometry: the small ring's outer radius 0.642
 * at 44.13 degrees gives x = 0.642 · sin 44.13° ≈ 0.447.
 */
#include "ModelCatalogue.h"

#include "GeodesicSphere.h"
#include "ObjText.h"
#include "SweptBand.h"
#include "ui/gl/ModelSources.h"

namespace models
{

namespace
{
using Caps = SweptBand::Caps;

double degrees(double value)
{
    // Converts a value in degrees to radians for the SweptBand angles.
    return juce::degreesToRadians(value);
}

std::vector<juce::Point<double>> rectangle(double inner, double outer, double bottom, double top)
{
    // The corners go round the rectangle in order, so a closed sweep joins neighbouring corners
    // into its four sides.
    return {{inner, bottom}, {outer, bottom}, {outer, top}, {inner, top}};
}

// A band in front of the listener, symmetric about the front.
SweptBand frontArc(double halfAngleDegrees, std::vector<juce::Point<double>> section, int stations)
{
    SweptBand band;
    band.section = std::move(section);
    band.startAngle = degrees(-halfAngleDegrees);
    band.endAngle = degrees(halfAngleDegrees);
    band.stations = stations;
    return band;
}

ModelMesh doubleSided(ModelMesh mesh)
{
    mesh.addBackFaces();
    return mesh;
}

ModelMesh flatFrontSector()
{
    auto band = frontArc(44.13, {{0.3507, 0.005}, {0.642, 0.005}}, 31);
    // Two corners at one height with an open section make a flat strip rather than a tube.
    band.sectionIsClosed = false;
    return sweep(band);
}

ModelMesh flatRing(double inner, double outer, double height, int stations)
{
    SweptBand band;
    band.section = {{inner, height}, {outer, height}};
    band.sectionIsClosed = false;
    band.fullCircle = true;
    band.stations = stations;
    return sweep(band);
}

ModelMesh solidRing()
{
    SweptBand band;
    band.section = rectangle(0.8, 0.833, -0.0055, 0.0055);
    band.fullCircle = true;
    band.stations = 36;
    return doubleSided(sweep(band));
}

// A curved wall on one side of the front, from 15 to 75 degrees off it; mirrored for the left side.
ModelMesh wall(double side)
{
    SweptBand band;
    band.section = rectangle(0.9119, 0.9442, 0.0057, 0.338);
    // side = -1 negates both angles, which mirrors the wall across the front axis; side = 1 runs
    // from 15 to 75 degrees towards +x.
    band.startAngle = side * degrees(15.0);
    band.endAngle = side * degrees(75.0);
    band.stations = 37;
    band.caps = Caps::fanClosingOnFirst;
    return doubleSided(sweep(band));
}

ModelMesh solidArc(double halfAngleDegrees, std::vector<juce::Point<double>> section, int stations)
{
    auto band = frontArc(halfAngleDegrees, std::move(section), stations);
    band.caps = Caps::fanClosingOnFirst;
    return doubleSided(sweep(band));
}

ModelMesh outerArc()
{
    // Differs from solidArc by its flat caps and by having no back-face copies.
    auto band = frontArc(30.0, rectangle(0.963, 1.154, -0.0055, 0.0456), 37);
    band.caps = Caps::flat;
    return sweep(band);
}

Extent box(double x0, double x1, double y0, double y1, double z0, double z1)
{
    // Regroups the per-axis bounds into the low and high corners of an Extent.
    return {{x0, y0, z0}, {x1, y1, z1}};
}
} // namespace

std::vector<ModelDefinition> modelCatalogue()
{
    using namespace ModelSources;
    // Builders that take arguments are wrapped in lambdas to fit the std::function<ModelMesh()>
    // field.
    return {
        {smallRing, "Small ring: flat sector in front of the listener, seen from above", flatFrontSector,
         box(-0.447, 0.447, 0.005, 0.005, -0.642, -0.252)},
        {largeRing, "Large ring: thin band around the listener at ear height", solidRing,
         box(-0.833, 0.833, -0.0055, 0.0055, -0.833, 0.833)},
        {leftWall, "Left wall: raised curved wall from 15 to 75 degrees off the front",
         [] { return wall(1.0); }, box(0.236, 0.912, 0.0057, 0.338, -0.912, -0.236)},
        {rightWall, "Right wall: the left wall mirrored", [] { return wall(-1.0); },
         box(-0.912, -0.236, 0.0057, 0.338, -0.912, -0.236)},
        {arc0, "Arc 0: edge of the small ring's sector with thickness",
         [] { return solidArc(44.13, rectangle(0.3507, 0.642, -0.005, 0.005), 31); },
         box(-0.447, 0.447, -0.005, 0.005, -0.642, -0.252)},
        {arc1, "Arc 1: wide raised arc in front, beyond the large ring",
         [] { return solidArc(44.69, rectangle(1.1535, 1.284, -0.0055, 0.0456), 37); },
         box(-0.903, 0.903, -0.0055, 0.0456, -1.284, -0.820)},
        {arc2, "Arc 2: narrower raised arc just inside arc 1, one-sided", outerArc,
         box(-0.577, 0.577, -0.0055, 0.0456, -1.154, -0.834)},
        {centerCircle, "Centre circle: flat ring at the listener",
         [] { return flatRing(0.235, 0.261, 0.0055, 48); },
         box(-0.261, 0.261, 0.0055, 0.0055, -0.261, 0.261)},
        {polySphere, "Poly sphere: geodesic sphere drawn as wire around the field", geodesicSphere,
         box(-1.376, 1.376, -1.375, 1.375, -1.4, 1.4)},
    };
}

juce::String objText(const ModelDefinition& model)
{
    // The builder's own size is only approximate, because fitting rescales every axis. A flat
    // axis, such as the small ring's y, is placed at the box's low value.
    auto mesh = model.build();
    fitToExtent(mesh, model.extent);
    return writeObjText(
        mesh, juce::File::createFileWithoutCheckingPath(model.fileName).getFileNameWithoutExtension(),
        model.description);
}

} // namespace models
