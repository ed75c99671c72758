#pragma once
// The measured directions of a set as a net of triangles on the sphere, and the weights of the three
// corners of the triangle around any direction. Between measurements the response is a weighted sum of
// the corners' responses, with weights that change continuously as the direction moves.
//
// The net is the convex hull of the directions, which for points on a sphere is their spherical
// Delaunay triangulation; the weights of a direction p in the triangle (a, b, c) are the g solving
// p = g_a a + g_b b + g_c c, scaled to sum to 1, as in V. Pulkki, "Virtual sound source positioning
// using vector base amplitude panning", JAES 45 (6), 1997. A pole that no measurement lies near (most
// sets end some way below the horizon) gets a virtual corner; a direction in a triangle with a virtual
// corner drops that corner's weight and takes the two measured corners on the same meridian, so below
// the lowest measured elevation the nearest elevation measured is heard, turning continuously with
// the azimuth.
//
// Built once per set off the audio thread; weightsFor is const, allocation-free and may run on any
// thread.

#include <juce_opengl/juce_opengl.h> // juce::Vector3D

#include <array>
#include <vector>

namespace brisel
{

class HrtfTriangulation
{
public:
    /** Up to three measurements and their weights, in [0, 1] and summing to 1; an unused entry has
        weight 0 and repeats a used measurement. */
    struct Corners
    {
        std::array<int, 3> measurements{};
        std::array<float, 3> weights{};
    };

    /** directions: unit vectors (scene axes). Throws std::invalid_argument when there are fewer than
        four or they all lie in one plane through the centre. */
    explicit HrtfTriangulation(const std::vector<juce::Vector3D<double>>& directions);

    /** The corners around a direction (any length above 0; the zero vector gives the first
        measurement). The search starts at triangle `hint` and walks towards the direction, so a
        direction that moved a little is found in a step or two; hint is updated to the triangle found
        (any value is a valid start). */
    Corners weightsFor(const juce::Vector3D<double>& direction, int& hint) const noexcept;

    int getNumTriangles() const noexcept { return static_cast<int>(triangles.size()); }
    /** The measurements at the corners of a triangle (0 ... getNumTriangles() - 1); -1 for a virtual
        corner. */
    std::array<int, 3> getMeasurements(int triangle) const noexcept;
    /** Measurements plus virtual poles. */
    int getNumCorners() const noexcept { return static_cast<int>(corners.size()); }
    int getNumVirtualCorners() const noexcept { return getNumCorners() - numMeasurements; }

    /** Heap bytes held. */
    std::size_t getMemoryBytes() const noexcept;

private:
    struct Triangle
    {
        std::array<int, 3> corners;    // counter-clockwise seen from outside
        std::array<int, 3> neighbours; // neighbours[i]: the triangle across the edge opposite corner i
        std::array<double, 9> inverse; // rows: the dual vectors, g = inverse * p
    };

    int numMeasurements = 0;
    std::vector<juce::Vector3D<double>> corners;
    std::vector<Triangle> triangles;
};

} // namespace brisel
