#pragma once

// The rotations of the scene as pure functions, any thread, no allocation: the yaw/pitch/roll matrix
// that turns source positions, the first-order block of the ambisonic scene rotation and the blocks of
// higher degree built from it. Standard library only.
//
// The higher-degree blocks follow the recursion for real spherical harmonics of
// J. Ivanic and K. Ruedenberg, "Rotation Matrices for Real Spherical Harmonics. Direct Determination
// by Recursion", J. Phys. Chem. 100 (15), 6342-6347, 1996; corrections in J. Phys. Chem. A 102 (45),
// 9099-9100, 1998.

#include "shared/SceneGeometry.h"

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

/** The 3 x 3 product a b in single precision, each entry summed from zero over k = 0, 1, 2. */
Matrix3 multiply(const Matrix3& a, const Matrix3& b);

/** The first-order block of the ambisonic scene rotation for the same angles, rows and columns in ACN
    order Y (left), Z (up), X (front): roll (pitch yaw), three plane rotations multiplied in single
    precision. The field turns by the mirror image of the inverse group rotation, so yaw and roll turn a
    plane wave as they turn a source, pitch the other way, and yaw acts first, roll last. Exactly:
    firstOrderBlock(-yaw, pitch, -roll) undoes yawPitchRoll(yaw, pitch, roll), read in ACN axes.
    The products group differently from yawPitchRoll's closed form, so the two differ in the last bit;
    each keeps the arithmetic the field and the sources have always been turned with. */
template <typename Trig = scene::StandardTrig>
Matrix3 firstOrderBlock(float yaw, float pitch, float roll)
{
    const float cY = Trig::cos(yaw), sY = Trig::sin(yaw);
    const float cP = Trig::cos(pitch), sP = Trig::sin(pitch);
    const float cR = Trig::cos(roll), sR = Trig::sin(roll);
    // clang-format off
    const Matrix3 yawMatrix{cY, 0.0f, -sY,
                            0.0f, 1.0f, 0.0f,
                            sY, 0.0f, cY};
    const Matrix3 pitchMatrix{1.0f, 0.0f, 0.0f,
                              0.0f, cP, sP,
                              0.0f, -sP, cP};
    const Matrix3 rollMatrix{cR, -sR, 0.0f,
                             sR, cR, 0.0f,
                             0.0f, 0.0f, 1.0f};
    // clang-format on
    return multiply(rollMatrix, multiply(pitchMatrix, yawMatrix));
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
