#pragma once

// The rotations of the scene as pure functions, any thread, no allocation: the yaw/pitch/roll matrix
// that turns source positions, the first-order block of the ambisonic scene rotation and the blocks of
// higher degree built from it. Standard library only.
//
// The higher-degree blocks follow the recursion for real spherical harmonics of
// J. Ivanic and K. Ruedenberg, "Rotation Matrices for Real Spherical Harmonics. Direct Determination
// by Recursion", J. Phys. Chem. 100 (15), 6342-6347, 1996; corrections in J. Phys. Chem. A 102 (45),
// 9099-9100, 1998.

#include "dsp/SceneGeometry.h"

#include <array>

namespace brisel::rotationmatrix
{

/** A 3 x 3 matrix, row by row. */
using Matrix3 = std::array<float, 9>;

/** The group rotation for yaw, pitch and roll in radians (-pi to pi), in the scene frame (x right,
    y front, z up), multiplying column vectors; sines, cosines and products in single precision. Roll
    acts first, yaw last: a positive yaw turns the front towards the right, a positive pitch turns it
    down, a positive roll lowers the right side. Trig: a policy with static sin and cos (see
    SceneGeometry.h). */
template <typename Trig = scene::StandardTrig>
Matrix3 yawPitchRoll(float yaw, float pitch, float roll)
{
    const float sY = Trig::sin(yaw), cY = Trig::cos(yaw);
    const float sP = Trig::sin(pitch), cP = Trig::cos(pitch);
    const float sR = Trig::sin(roll), cR = Trig::cos(roll);
    // clang-format off
    return {cR * cY - sP * sR * sY,  sY * cP, sY * sP * cR + sR * cY,
            -sR * sP * cY - sY * cR, cY * cP, cR * cY * sP - sY * sR,
            -cP * sR,                -sP,     cP * cR};
    // clang-format on
}

/** The first-order block of the ambisonic scene rotation for the same angles, rows and columns in ACN
    order Y (left), Z (up), X (front). It is yawPitchRoll transposed with x read as Y, y as X and z as Z:
    the sound field turns by the mirror image of the inverse group rotation, so yaw and roll turn a plane
    wave as they turn a source, pitch the other way (a positive pitch lifts a frontal plane wave), and
    yaw acts first, roll last. */
template <typename Trig = scene::StandardTrig>
Matrix3 firstOrderBlock(float yaw, float pitch, float roll)
{
    constexpr std::array<std::size_t, 3> sceneAxisOfAcn{0, 2, 1}; // Y from x, Z from z, X from y
    const auto m = yawPitchRoll<Trig>(yaw, pitch, roll);
    Matrix3 block{};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            block[row * 3 + column] = m[sceneAxisOfAcn[column] * 3 + sceneAxisOfAcn[row]];
    return block;
}

/** A square rotation block of degree l, row by row, indexed by m, n in -l ... l. Does not own data. */
struct BlockView
{
    const double* data;
    int degree;
    double operator()(int m, int n) const { return data[(m + degree) * (2 * degree + 1) + n + degree]; }
};

// Terms of the recursion for entry (m, n) of the degree-l block, from the first-order block and the
// degree l - 1 block.
double calcP(int i, int l, int a, int b, const BlockView& first, const BlockView& previous);
double calcU(int l, int m, int n, const BlockView& first, const BlockView& previous);
double calcV(int l, int m, int n, const BlockView& first, const BlockView& previous);
double calcW(int l, int m, int n, const BlockView& first, const BlockView& previous);

/** Fills the (2l + 1)^2 entries of the degree-l block (l >= 2), row by row, in double precision. */
void calcBlock(int l, const BlockView& first, const BlockView& previous, double* out);

} // namespace brisel::rotationmatrix
