// The distance attenuation law (ramp, curves, spherical and per-axis measures) and its label tables.
#include "dsp/attenuation/DistanceAttenuation.h"
#include "dsp/FakeProcessorState.h"
#include "dsp/attenuation/SpatialAttenuation.h"
#include "shared/AttenuationType.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using brisel::DistanceAttenuationType;
using brisel::SpatialAttenuationType;
using Vector = juce::Vector3D<double>;

/** The law with fixed settings. */
struct FixedAttenuation : brisel::SpatialAttenuation<float>
{
    // Stores the four settings that the overrides below return to the law. The measure defaults to
    // spherical, so only the cubic rows pass a fourth argument.
    FixedAttenuation(float startPoint, float endPoint, DistanceAttenuationType curveType,
                     SpatialAttenuationType measure = SpatialAttenuationType::spherical)
        : start(startPoint), end(endPoint), curve(curveType), spatial(measure)
    {
    }

    float getAttenuationStartPoint() const override { return start; }
    float getAttenuationEndPoint() const override { return end; }
    DistanceAttenuationType getDistanceAttenuationCurveType() const override { return curve; }
    SpatialAttenuationType getSpatialAttenuationCurveType() const override { return spatial; }

    float start, end;
    DistanceAttenuationType curve;
    SpatialAttenuationType spatial;
};

constexpr float defaultEnd = 5.7157674f;
constexpr float halfway = 3.3578837f; // midway between 1 and defaultEnd

// One row of the table: the name printed when the row fails, the law, the position it is evaluated
// at and the factor it must give.
struct LawCase
{
    const char* name;
    FixedAttenuation law;
    Vector position;
    float expected;
};

TEST(DistanceAttenuationLaw, Cases)
{
    using T = DistanceAttenuationType;
    const auto cubic = SpatialAttenuationType::cubic;
    // Worked rows: with start 1 and end 3, "cubic per axis" expects 0.25, the product of per-axis
    // linear factors 1 − (2−1)/(3−1) = 0.5 on x, 1 on y (inside the start) and 0.5 on z. "cubic
    // corner inside" lies about 1.56 from the origin yet below the start on every axis, hence 1.
    // With end before start, any distance up to the start gives 1 and anything past it gives 0.
    // "cosine halfway" expects √½.
    const LawCase cases[] = {
        {"off near", {1.0f, defaultEnd, T::off}, {0.0, 0.5, 0.0}, 1.0f},
        {"off far", {1.0f, defaultEnd, T::off}, {3.0, 3.0, 3.0}, 1.0f},
        {"linear inside start", {1.0f, defaultEnd, T::linear}, {0.0, 0.5, 0.0}, 1.0f},
        {"linear at start", {1.0f, defaultEnd, T::linear}, {1.0, 0.0, 0.0}, 1.0f},
        {"linear halfway", {1.0f, defaultEnd, T::linear}, {0.0, halfway, 0.0}, 0.5f},
        {"linear at end", {1.0f, defaultEnd, T::linear}, {0.0, 0.0, defaultEnd}, 0.0f},
        {"linear beyond end", {1.0f, defaultEnd, T::linear}, {0.0, -6.0, 0.0}, 0.0f},
        {"cosine halfway", {1.0f, defaultEnd, T::cosine}, {0.0, halfway, 0.0}, 0.70710677f},
        {"cosine beyond end", {1.0f, defaultEnd, T::cosine}, {5.0, 5.0, 0.0}, 0.0f},
        {"unknown curve", {1.0f, defaultEnd, static_cast<T>(9)}, {0.0, 0.5, 0.0}, 0.0f},
        {"origin with start 0", {0.0f, defaultEnd, T::linear}, {0.0, 0.0, 0.0}, 1.0f},
        {"start = end = 0 at the origin", {0.0f, 0.0f, T::cosine}, {0.0, 0.0, 0.0}, 1.0f},
        {"start = end = 0 away", {0.0f, 0.0f, T::linear}, {0.0, 0.1, 0.0}, 0.0f},
        {"end before start, between", {3.0f, 2.0f, T::linear}, {0.0, 2.5, 0.0}, 1.0f},
        {"end before start, at start", {3.0f, 2.0f, T::linear}, {0.0, 3.0, 0.0}, 1.0f},
        {"end before start, beyond", {3.0f, 2.0f, T::linear}, {0.0, 3.1, 0.0}, 0.0f},
        {"cubic per axis", {1.0f, 3.0f, T::linear, cubic}, {2.0, -0.5, -2.0}, 0.25f},
        {"cubic corner inside", {1.0f, 3.0f, T::linear, cubic}, {0.9, 0.9, 0.9}, 1.0f},
    };

    for (const auto& lawCase : cases)
    {
        const auto value = lawCase.law(lawCase.position);
        // This is checked apart from the value so that a NaN or infinity, for instance from the
        // start = end = 0 rows, is reported as such and not only as a distance from the expected
        // factor.
        EXPECT_TRUE(std::isfinite(value)) << lawCase.name;
        EXPECT_NEAR(value, lawCase.expected, 1e-6f) << lawCase.name;
    }
}

TEST(DistanceAttenuationLaw, GainsRunFromOneToZero)
{
    const FixedAttenuation law(1.0f, defaultEnd, DistanceAttenuationType::linear);
    EXPECT_EQ(law.getMinGain(), 1.0f);
    EXPECT_EQ(law.getMaxGain(), 0.0f);

    // Monotonic along the slope.
    float previous = 1.0f;
    // Steps of 0.05 up to 6.95 cover the flat part inside the start, the slope and the zero past
    // defaultEnd. Non-increasing is enough, so equal values on the flat parts pass.
    for (double distance = 0.0; distance < 7.0; distance += 0.05)
    {
        const auto value = law({0.0, distance, 0.0});
        EXPECT_LE(value, previous) << distance;
        previous = value;
    }
}

TEST(AttenuationLabels, CurveTableIsInChoiceOrder)
{
    namespace labels = brisel::attenuationtype;
    // The choice list runs Off, Linear, Cosine, which is not the order of the enum's values
    // checked below.
    EXPECT_EQ(labels::getDistanceTypeChoices(), juce::StringArray({"Off", "Linear", "Cosine"}));

    const std::pair<DistanceAttenuationType, const char*> curves[] = {
        {DistanceAttenuationType::off, "Off"},
        {DistanceAttenuationType::linear, "Linear"},
        {DistanceAttenuationType::cosine, "Cosine"},
    };
    for (int index = 0; index < 3; ++index)
    {
        // Each pair is checked both ways: type to choice index and back, and type to label and
        // back.
        const auto [type, label] = curves[index];
        EXPECT_EQ(labels::getChoiceIndex(type), index);
        EXPECT_EQ(labels::getDistanceTypeByChoiceIndex(index), type);
        EXPECT_EQ(labels::getLabel(type), label);
        EXPECT_EQ(labels::findDistanceTypeByLabel(label), type);
    }
    // Cosine is 0 and off is 2, while their choice indices are 2 and 0, so casting between enum
    // value and choice index would swap them; the label functions have to map.
    EXPECT_EQ(static_cast<int>(DistanceAttenuationType::cosine), 0);
    EXPECT_EQ(static_cast<int>(DistanceAttenuationType::off), 2);

    EXPECT_EQ(labels::getLabel(SpatialAttenuationType::cubic), "Cubic");
    EXPECT_EQ(labels::getLabel(SpatialAttenuationType::spherical), "Spherical");
}

// The evaluators read the curve by its text; one that names no curve (here the empty text) is the
// "any other" curve, factor 0, and never an exception on the thread that evaluates.
TEST(DistanceAttenuationLaw, ACurveTextOutsideTheTableGivesFactorZero)
{
    const brisel::test::FakeProcessorState unnamedCurves;
    const brisel::SpatialGainAttenuation gain(unnamedCurves);
    const brisel::SpatialEqGainAttenuation eq(unnamedCurves);
    // For the origin and for a point away from it alike, both evaluators must give exactly 0.
    for (const auto& position : {Vector{0.0, 0.0, 0.0}, Vector{1.0, 2.0, -3.0}})
    {
        EXPECT_EQ(gain(position), 0.0f);
        EXPECT_EQ(eq(position), 0.0f);
    }
}

TEST(AttenuationLabels, UnknownEntriesThrow)
{
    namespace labels = brisel::attenuationtype;
    // A curve value of 3 lies past off's 2, and 2 is used for the measure; the lookups throw on
    // these, while the find functions below return an empty optional instead.
    EXPECT_THROW(labels::getLabel(static_cast<DistanceAttenuationType>(3)), std::out_of_range);
    EXPECT_THROW(labels::getLabel(static_cast<SpatialAttenuationType>(2)), std::out_of_range);
    // The label search is case-sensitive: "Cosine" is found above, "cosine" is not.
    EXPECT_FALSE(labels::findDistanceTypeByLabel("cosine").has_value());
    EXPECT_THROW(labels::getChoiceIndex(static_cast<DistanceAttenuationType>(-1)), std::out_of_range);
    EXPECT_THROW(labels::getDistanceTypeByChoiceIndex(3), std::out_of_range);
    EXPECT_FALSE(labels::findChoiceIndex(static_cast<DistanceAttenuationType>(5)).has_value());
}

} // namespace
