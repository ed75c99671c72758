/*
 * Provides the 3 x 3 product that composes the first-order rotation, and the recursion that
 * derives each higher-degree rotation block from the first-order block and the block one degree
 * lower. calcBlock fills a degree-l block entry by entry, weighting its U, V and W terms by
 * coefficients computed from l, m and n. Each of those terms combines calcP values from both input
 * blocks, so blocks must be built upward: degree 2 from 1, then 3 from 2.
 */
#include "dsp/ambisonics/RotationMatrices.h"

#include <cmath>
#include <cstdlib>

namespace brisel::rotationmatrix
{

// Row-major, with a zero-initialised accumulator; the result is a separate array, so an argument
// can be the output of another multiply.
Matrix3 multiply(const Matrix3& a, const Matrix3& b)
{
    Matrix3 product{};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            for (std::size_t k = 0; k < 3; ++k)
                product[row * 3 + column] += a[row * 3 + k] * b[k * 3 + column];
    return product;
}

// i selects a row of the first-order block (-1, 0, 1 for Y, Z, X). At the edge columns b = +/-l
// the previous block has no column b, so its two corner columns +/-(l - 1) are mixed instead.
double calcP(int i, int l, int a, int b, const BlockView& first, const BlockView& previous)
{
    if (b == l)
        return first(i, 1) * previous(a, l - 1) - first(i, -1) * previous(a, -l + 1);
    if (b == -l)
        return first(i, 1) * previous(a, -l + 1) + first(i, -1) * previous(a, l - 1);
    return first(i, 0) * previous(a, b);
}

double calcU(int l, int m, int n, const BlockView& first, const BlockView& previous)
{
    return calcP(0, l, m, n, first, previous);
}

double calcV(int l, int m, int n, const BlockView& first, const BlockView& previous)
{
    if (m == 0)
        return calcP(1, l, 1, n, first, previous) + calcP(-1, l, -1, n, first, previous);
    if (m > 0)
    {
        const double delta = m == 1 ? 1.0 : 0.0;
        return calcP(1, l, m - 1, n, first, previous) * std::sqrt(1.0 + delta) -
               calcP(-1, l, -m + 1, n, first, previous) * (1.0 - delta);
    }
    const double delta = m == -1 ? 1.0 : 0.0;
    return calcP(1, l, m + 1, n, first, previous) * (1.0 - delta) +
           calcP(-1, l, -m - 1, n, first, previous) * std::sqrt(1.0 + delta);
}

double calcW(int l, int m, int n, const BlockView& first, const BlockView& previous)
{
    if (m > 0)
        return calcP(1, l, m + 1, n, first, previous) + calcP(-1, l, -m - 1, n, first, previous);
    return calcP(1, l, m - 1, n, first, previous) - calcP(-1, l, -m + 1, n, first, previous);
}

void calcBlock(int l, const BlockView& first, const BlockView& previous, double* out)
{
    const int size = 2 * l + 1;
    for (int m = -l; m <= l; ++m)
    {
        const int absM = std::abs(m);
        const double deltaM0 = m == 0 ? 1.0 : 0.0;
        for (int n = -l; n <= l; ++n)
        {
            // The denominator depends only on n: for l = 2 it is 4 at n = 0 and 2 * 2 * 3 = 12 at
            // n = +/-2.
            const double denominator = std::abs(n) == l ? 2.0 * l * (2.0 * l - 1.0) : double(l + n) * (l - n);
            const double u = std::sqrt(double(l + m) * (l - m) / denominator);
            const double v = 0.5 * std::sqrt((1.0 + deltaM0) * (l + absM - 1.0) * (l + absM) / denominator) *
                             (1.0 - 2.0 * deltaM0);
            const double w = -0.5 * std::sqrt((l - absM - 1.0) * (l - absM) / denominator) * (1.0 - deltaM0);

            // A zero coefficient's term would index past the previous block: leave it out.
            double value = 0.0;
            // For m = l, u is zero because l - m is zero, and calcU would otherwise read
            // previous(l, n), a row that the degree l - 1 block lacks.
            if (u != 0.0)
                value += u * calcU(l, m, n, first, previous);
            if (v != 0.0)
                value += v * calcV(l, m, n, first, previous);
            if (w != 0.0)
                value += w * calcW(l, m, n, first, previous);
            out[(m + l) * size + n + l] = value;
        }
    }
}

} // namespace brisel::rotationmatrix
