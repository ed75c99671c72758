#pragma once

// Real spherical harmonics up to order 7 for one direction. Pure functions, any thread; nothing here
// runs per sample. Standard library only, so the offline decoder generator can use it too.
//
// Convention of the whole system:
// - ACN channel order: degree l, index m (-l <= m <= l) is channel l * (l + 1) + m; order N has
//   (N + 1)^2 channels.
// - Orthonormal scale (the square integrates to 1 over the sphere): W of a unit source is
//   0.28209479177387814 = 1 / (2 sqrt(pi)). SN3D = orthonormal * sqrt(4 pi / (2l + 1)).
// - No Condon-Shortley phase; first-order X points to the front, Y to the left, Z up.
//
// The evaluators compute the raw harmonics of a unit vector (a, b, c) = (sin t cos p, sin t sin p,
// cos t), Condon-Shortley phase included. Callers turn a scene direction (x right, y front, z up)
// into the convention above by passing (a, b, c) = (-y, x, z): the swap points X to the front and
// Y to the left, and the sign flip cancels the Condon-Shortley phase. The input is not normalised.
//
// The channel order and normalisation are those of C. Nachbar, F. Zotter, E. Deleflie and A. Sontacchi,
// "AmbiX - A Suggested Ambisonics Format", Ambisonics Symposium, Lexington, 2011. The closed forms and the
// associated Legendre recurrence are evaluated on the raw vector as in P.-P. Sloan, "Efficient Spherical
// Harmonic Evaluation", Journal of Computer Graphics Techniques 2 (2), 84-90, 2013.

#include <array>
#include <vector>

namespace brisel
{

/** (order + 1)^2, the channel count of an ambisonic signal of that order. No range check. */
constexpr unsigned int getChannelCountForOrder(int order)
{
    return static_cast<unsigned int>(order + 1) * static_cast<unsigned int>(order + 1);
}

/** Writes out[0] to out[(N + 1)^2 - 1] for the raw input (a, b, c); never resizes or checks out. */
using SHEvalFunction = void (*)(double a, double b, double c, std::vector<double>& out);

/** The evaluator of exactly that order (closed forms up to 4, recurrence above); null outside 0 to 7. */
SHEvalFunction getPreferredSHEvalFunction(int order);

namespace constexprsheval
{
namespace detail
{
constexpr double sqrtOf(double x)
{
    if (x <= 0.0)
        return 0.0;
    // Newton's iteration decreases monotonically from any start above the root; stop when it stalls.
    double r = x > 1.0 ? x : 1.0;
    for (;;)
    {
        const double next = 0.5 * (r + x / r);
        if (next >= r)
            return r;
        r = next;
    }
}

/** Recurrence constants of the orthonormal associated Legendre part, indexed by ACN l (l + 1) + m for
    m >= 0. diagonal[m] already carries the factor sqrt 2 of the non-zonal harmonics. */
template <int N>
struct LegendreRecurrence
{
    std::array<double, N + 1> diagonal{};
    std::array<double, (N + 1) * (N + 1)> a{};
    std::array<double, (N + 1) * (N + 1)> b{};
};

template <int N>
constexpr LegendreRecurrence<N> makeLegendreRecurrence()
{
    LegendreRecurrence<N> r;
    r.diagonal[0] = 0.28209479177387814;
    for (int m = 1; m <= N; ++m)
    {
        const double step = sqrtOf((2.0 * m + 1.0) / (2.0 * m));
        r.diagonal[m] = -(m == 1 ? sqrtOf(2.0) : 1.0) * step * r.diagonal[m - 1];
    }
    for (int m = 0; m <= N; ++m)
    {
        for (int l = m + 1; l <= N; ++l)
        {
            const double l2 = double(l) * l;
            const double m2 = double(m) * m;
            const int k = l * (l + 1) + m;
            r.a[k] = sqrtOf((4.0 * l2 - 1.0) / (l2 - m2));
            if (l >= m + 2)
                r.b[k] =
                    sqrtOf(((l - 1.0) * (l - 1.0) - m2) * (2.0 * l + 1.0) / ((2.0 * l - 3.0) * (l2 - m2)));
        }
    }
    return r;
}
} // namespace detail

/** Raw harmonics of orders 0 to N by recurrence; constants fixed at compile time. With NormaliseInput
    the input is scaled to unit length first (a zero vector is left as it is). */
template <int N, bool NormaliseInput>
struct SHEval
{
    static constexpr int numChannels = (N + 1) * (N + 1);
    static constexpr detail::LegendreRecurrence<N> recurrence = detail::makeLegendreRecurrence<N>();

    constexpr std::array<double, numChannels> operator()(double a, double b, double c) const
    {
        if constexpr (NormaliseInput)
        {
            const double length = detail::sqrtOf(a * a + b * b + c * c);
            if (length > 0.0)
            {
                a /= length;
                b /= length;
                c /= length;
            }
        }

        std::array<double, numChannels> out{};
        double cosTerm = 1.0; // Re (a + ib)^m
        double sinTerm = 0.0; // Im (a + ib)^m
        for (int m = 0; m <= N; ++m)
        {
            double previous = 0.0;
            double current = recurrence.diagonal[m];
            for (int l = m; l <= N; ++l)
            {
                if (l > m)
                {
                    const int k = l * (l + 1) + m;
                    const double next = recurrence.a[k] * c * current - recurrence.b[k] * previous;
                    previous = current;
                    current = next;
                }
                const int centre = l * (l + 1);
                if (m == 0)
                {
                    out[centre] = current;
                }
                else
                {
                    out[centre + m] = current * cosTerm;
                    out[centre - m] = current * sinTerm;
                }
            }
            const double nextCos = a * cosTerm - b * sinTerm;
            sinTerm = a * sinTerm + b * cosTerm;
            cosTerm = nextCos;
        }
        return out;
    }
};

} // namespace constexprsheval
} // namespace brisel
