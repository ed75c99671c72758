// Spherical-harmonic evaluation: values, convention, evaluator table and the recurrence.
#include "dsp/ambisonics/SHEval.h"
#include "support/Angles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

namespace
{
using brisel::getPreferredSHEvalFunction;

// The degree-0 value, sqrt((2l + 1) / (4 pi)) with l = 0, the formula used in the zonal test
// below.
constexpr double y00 = 0.28209479177387814;
// The first-order constant sqrt(3 / (4 pi)), the same formula with l = 1.
constexpr double y1 = 0.4886025119029199;
using vantortest::pi;

struct Direction
{
    double a, b, c;
};

// Normalising three independent Gaussians spreads directions evenly over the sphere. Near-zero
// vectors are redrawn, and the fixed seed makes each test repeatable.
std::vector<Direction> randomDirections(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss;
    std::vector<Direction> directions;
    while (static_cast<int>(directions.size()) < count)
    {
        const double a = gauss(random), b = gauss(random), c = gauss(random);
        const double length = std::sqrt(a * a + b * b + c * c);
        if (length > 1e-6)
            directions.push_back({a / length, b / length, c / length});
    }
    return directions;
}

std::vector<double> evaluate(int order, Direction d, double fill = 0.0)
{
    // Slots are prefilled with fill so a test can see which of the 64 channels an evaluator left
    // alone.
    std::vector<double> out(64, fill);
    getPreferredSHEvalFunction(order)(d.a, d.b, d.c, out);
    return out;
}

/** Independent reference from the standard library: sph_legendre carries the orthonormal factor and the
    Condon-Shortley phase of the raw harmonics. */
double referenceHarmonic(int l, int m, Direction d)
{
    // theta is measured from the c axis and phi from a towards b. The clamp keeps acos defined if
    // rounding pushes c slightly past plus or minus one.
    const double theta = std::acos(std::clamp(d.c, -1.0, 1.0));
    const double phi = std::atan2(d.b, d.a);
    const double legendre =
        std::sph_legendre(static_cast<unsigned>(l), static_cast<unsigned>(std::abs(m)), theta);
    // Positive m takes cos(m phi) and negative m takes sin(|m| phi), each times sqrt 2; m 0 is the
    // bare Legendre term.
    if (m > 0)
        return legendre * std::sqrt(2.0) * std::cos(m * phi);
    if (m < 0)
        return legendre * std::sqrt(2.0) * std::sin(-m * phi);
    return legendre;
}

TEST(SHEval, ChannelCountIsOrderPlusOneSquared)
{
    // (order + 1)^2, e.g. 16 for order 3.
    const unsigned expected[] = {1, 4, 9, 16, 25, 36, 49, 64};
    for (int order = 0; order <= 7; ++order)
        EXPECT_EQ(brisel::getChannelCountForOrder(order), expected[order]);
}

TEST(SHEval, EvaluatorTableCoversExactlyOrdersZeroToSeven)
{
    // Only orders 0 to 7 have an evaluator. The extremes are tested alongside the near misses -1
    // and 8.
    for (int order : {INT_MIN, -2, -1, 8, 9, INT_MAX})
        EXPECT_EQ(getPreferredSHEvalFunction(order), nullptr) << order;
    for (int order = 0; order <= 7; ++order)
        EXPECT_NE(getPreferredSHEvalFunction(order), nullptr) << order;
}

TEST(SHEval, EachEvaluatorWritesItsOwnChannelsOnly)
{
    // No harmonic of order 7 or less can reach 42, so a slot still equal to it was never written.
    // That must hold for every slot from (order + 1)^2 on, and for none below.
    constexpr double untouched = 42.0;
    const Direction d{0.48, -0.6, 0.64};
    for (int order = 0; order <= 7; ++order)
    {
        const auto out = evaluate(order, d, untouched);
        const auto count = static_cast<size_t>(brisel::getChannelCountForOrder(order));
        for (size_t k = 0; k < out.size(); ++k)
            EXPECT_EQ(out[k] == untouched, k >= count) << "order " << order << " channel " << k;
    }
}

TEST(SHEval, MatchesTheCheckValuesOfOrdersZeroToThree)
{
    for (const Direction& d : randomDirections(20, 1))
    {
        const double a = d.a, b = d.b, c = d.c;
        // Expected values are in ACN order with the Condon-Shortley signs. The channels with long
        // closed forms are taken from the library reference instead.
        const double expected[16] = {
            y00,
            -y1 * b,
            y1 * c,
            -y1 * a,
            0.5462742152960396 * 2 * a * b,
            -1.0925484305920792 * b * c,
            0.94617469575756 * c * c - 0.31539156525252,
            -1.0925484305920792 * a * c,
            0.5462742152960396 * (a * a - b * b),
            -0.5900435899266434 * (3 * a * a * b - b * b * b),
            referenceHarmonic(3, -2, d),
            referenceHarmonic(3, -1, d),
            c * (1.865881662950577 * c * c - 1.1195289977703462),
            referenceHarmonic(3, 1, d),
            referenceHarmonic(3, 2, d),
            -0.5900435899266434 * (a * a * a - 3 * a * b * b),
        };
        const auto out = evaluate(3, d);
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(out[static_cast<size_t>(k)], expected[k], 1e-13) << "channel " << k;
    }
}

TEST(SHEval, EveryOrderMatchesTheStandardLibraryHarmonics)
{
    for (const Direction& d : randomDirections(50, 2))
        for (int order = 0; order <= 7; ++order)
        {
            const auto out = evaluate(order, d);
            for (int l = 0; l <= order; ++l)
                for (int m = -l; m <= l; ++m)
                    EXPECT_NEAR(out[static_cast<size_t>(l * (l + 1) + m)], referenceHarmonic(l, m, d), 1e-12)
                        << "order " << order << " l " << l << " m " << m;
        }
}

// Scene directions (x right, y front, z up) go in as (-y, x, z).
struct ConventionCase
{
    const char* name;
    double x, y, z;
    std::vector<double> expectedFirstOrder; // ACN 0 to 3
};

TEST(SHEval, CallerConventionPointsXFrontYLeftZUp)
{
    const ConventionCase cases[] = {
        {"ahead", 0, 1, 0, {y00, 0, 0, y1}},  {"left", -1, 0, 0, {y00, y1, 0, 0}},
        {"right", 1, 0, 0, {y00, -y1, 0, 0}}, {"behind", 0, -1, 0, {y00, 0, 0, -y1}},
        {"up", 0, 0, 1, {y00, 0, y1, 0}},
    };
    for (const auto& test : cases)
    {
        // For example, scene "left" (-1, 0, 0) goes in as (0, -1, 0), and channel 1, which is -y1
        // times the second coordinate, comes out as +y1.
        const auto out = evaluate(1, {-test.y, test.x, test.z});
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(out[k], test.expectedFirstOrder[k], 1e-15) << test.name << " channel " << k;
    }
}

TEST(SHEval, StraightUpExcitesOnlyTheZonalChannels)
{
    // At the pole every term with m not zero carries a power of sin theta and vanishes. Each zonal
    // term is sqrt((2l + 1) / (4 pi)).
    const auto out = evaluate(7, {0, 0, 1});
    for (int l = 0; l <= 7; ++l)
        for (int m = -l; m <= l; ++m)
        {
            const double value = out[static_cast<size_t>(l * (l + 1) + m)];
            if (m == 0)
                EXPECT_NEAR(value, std::sqrt((2 * l + 1) / (4 * pi)), 1e-13) << l;
            else
                EXPECT_EQ(value, 0.0) << l << " " << m;
        }
}

TEST(SHEval, SectoralConstantOfOrderSeven)
{
    // On the equator, straight ahead of the raw frame, the sectoral term is the bare constant.
    const auto out = evaluate(7, {1, 0, 0});
    // Channel 63 is l 7, m 7. Channel 49 is l 7, m -7, whose sin(7 phi) is zero at phi 0.
    EXPECT_NEAR(std::abs(out[63]), 0.7071627325245962, 1e-15);
    EXPECT_NEAR(out[49], 0.0, 1e-15);
}

TEST(SHEval, AdditionTheoremHoldsForEveryDegree)
{
    for (const Direction& d : randomDirections(500, 3))
        for (int order = 0; order <= 7; ++order)
        {
            const auto out = evaluate(order, d);
            for (int l = 0; l <= order; ++l)
            {
                double sum = 0.0;
                for (int m = -l; m <= l; ++m)
                    sum +=
                        out[static_cast<size_t>(l * (l + 1) + m)] * out[static_cast<size_t>(l * (l + 1) + m)];
                // For each degree, the squares over all m sum to (2l + 1) / (4 pi) in every
                // direction. This is checked at every order, so each evaluator's whole output is
                // covered.
                EXPECT_NEAR(sum, (2 * l + 1) / (4 * pi), 1e-12) << "order " << order << " degree " << l;
            }
        }
}

TEST(SHEval, RecurrenceAgreesWithTheClosedFormsOnTheFirst25Channels)
{
    for (const Direction& d : randomDirections(200, 4))
    {
        const auto closed = evaluate(4, d);
        // Orders 0 to 4 fill 25 channels, so those channels from the higher-order evaluators must
        // agree with the order-4 closed forms to 1e-14.
        for (int order = 5; order <= 7; ++order)
        {
            const auto recursive = evaluate(order, d);
            for (size_t k = 0; k < 25; ++k)
                EXPECT_NEAR(recursive[k], closed[k], 1e-14) << "order " << order << " channel " << k;
        }
    }
}

TEST(SHEval, RecursiveEvaluatorIsUsableAtCompileTime)
{
    // Making the result constexpr and checking it with static_assert makes the build fail if the
    // recursive evaluator cannot run at compile time.
    constexpr auto up = brisel::constexprsheval::SHEval<7, false>{}(0.0, 0.0, 1.0);
    static_assert(up[0] == y00);
    static_assert(up[1] == 0.0 && up[3] == 0.0);
    // Channel 56 is l 7, m 0, so straight up it holds sqrt(15 / (4 pi)).
    EXPECT_NEAR(up[56], std::sqrt(15 / (4 * pi)), 1e-13);
}

TEST(SHEval, NormalisingVariantScalesTheInputToUnitLength)
{
    const brisel::constexprsheval::SHEval<7, true> normalising;
    const brisel::constexprsheval::SHEval<7, false> raw;
    for (const Direction& d : randomDirections(20, 5))
    {
        const auto scaled = normalising(2.5 * d.a, 2.5 * d.b, 2.5 * d.c);
        const auto unit = raw(d.a, d.b, d.c);
        for (size_t k = 0; k < unit.size(); ++k)
            EXPECT_NEAR(scaled[k], unit[k], 1e-13) << k;
    }
    // The zero vector is accepted, and channel 0 still holds exactly y00 because degree 0 does not
    // depend on direction.
    EXPECT_EQ(normalising(0, 0, 0)[0], y00);
}

} // namespace
