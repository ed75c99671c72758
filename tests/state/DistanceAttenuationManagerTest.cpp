// Per-source distance gain and EQ records: which sources are updated, when, and with what.
#include "StateTestProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
namespace Ids = brisel::ParameterIds;
using brisel::SpeakerLayout;
using statetest::StateTestProcessor;
using Coefficients = juce::dsp::IIR::Coefficients<float>;

// Far above the shelves' corner frequencies, so the magnitude there shows the shelf gain.
constexpr double trebleHz = 16000.0;

bool sameResponse(const Coefficients& a, const Coefficients& b)
{
    // Compares every coefficient exactly, so the same design at a different rate or gain counts as
    // different.
    return a.coefficients == b.coefficients;
}

class DistanceAttenuation : public ::testing::Test
{
protected:
    const brisel::DistanceAttParam<float>& record(size_t source) const
    {
        // One record per source index, held by the manager.
        return state.getDistanceAttenuationParams()[source];
    }

    double trebleGain(size_t source, double sampleRate) const
    {
        return record(source).coefficients->getMagnitudeForFrequency(trebleHz, sampleRate);
    }

    StateTestProcessor processor;
    brisel::ApvtsManager& state = processor.manager;
};

TEST_F(DistanceAttenuation, StartsFlatWithUnityGainForAllSources)
{
    ASSERT_EQ(state.getDistanceAttenuationParams().size(), 24u);
    // A shelf with gain 1 is flat, but the exact comparison also requires the same 48 kHz rate and
    // 2 kHz corner.
    const auto flat = Coefficients::makeHighShelf(48000.0, 2000.0f, 1.0f, 1.0f);
    for (size_t source = 0; source < 24; ++source)
    {
        EXPECT_EQ(record(source).gain.load(), 1.0f);
        EXPECT_TRUE(sameResponse(*record(source).coefficients, *flat)) << source;
    }
}

TEST_F(DistanceAttenuation, StereoInputUpdatesTwoSourcesOnly)
{
    // This coefficients object must remain in place if source 2 is never redesigned.
    const auto* untouched = record(2).coefficients.get();
    state.setChannelConfig(SpeakerLayout::input, SpeakerLayout::stereo);
    processor.set(Ids::panner3DY, 3.0f); // about 3.87 from the listener: inside the slope
    // The records are recomputed on the message thread, so the queue is flushed before they are
    // checked.
    vantortest::flushMessageQueue();

    std::vector<juce::Vector3D<double>> positions;
    state.getSourceGroupPositionListNonRealtime(positions);
    ASSERT_EQ(positions.size(), 2u);
    for (size_t source = 0; source < 2; ++source)
    {
        EXPECT_EQ(record(source).gain.load(), state.getGainAttenByPos(positions[source]));
        EXPECT_LT(record(source).gain.load(), 1.0f);
        const auto expected = Coefficients::makeHighShelf(
            48000.0, 4000.0f, 1.0f, std::max(state.getEqGainAttenByPos(positions[source]), 0.001f));
        EXPECT_TRUE(sameResponse(*record(source).coefficients, *expected)) << source;
    }
    // Only the stereo pair is updated; every other source keeps unity gain.
    for (size_t source = 2; source < 24; ++source)
        EXPECT_EQ(record(source).gain.load(), 1.0f) << source;
    EXPECT_EQ(record(2).coefficients.get(), untouched);
}

TEST_F(DistanceAttenuation, EvaluatorsReadTheirOwnParameters)
{
    const juce::Vector3D<double> halfway{0.0, 3.3578837, 0.0}; // midway between 1 and 5.7157674
    state.setAttCurve(Ids::distanceGainAttCurve, brisel::DistanceAttenuationType::linear);
    state.setAttCurve(Ids::distanceEqGainAttCurve, brisel::DistanceAttenuationType::off);
    // A linear curve gives 0.5 halfway; with the EQ curve off, the EQ factor stays at 1.
    EXPECT_NEAR(state.getGainAttenByPos(halfway), 0.5f, 1e-5f);
    EXPECT_EQ(state.getEqGainAttenByPos(halfway), 1.0f);

    processor.set(Ids::distanceEqGainAttEnd, 2.0f);
    state.setAttCurve(Ids::distanceEqGainAttCurve, brisel::DistanceAttenuationType::cosine);
    // An EQ end of 2 puts the halfway point beyond the end, so the EQ factor is 0 while the gain
    // factor is unchanged.
    EXPECT_EQ(state.getEqGainAttenByPos(halfway), 0.0f);
    EXPECT_NEAR(state.getGainAttenByPos(halfway), 0.5f, 1e-5f);
    EXPECT_EQ(state.getSpatialAttenuationType(), brisel::SpatialAttenuationType::spherical);
    EXPECT_EQ(state.getEqSpatialAttenuationType(), brisel::SpatialAttenuationType::spherical);
}

TEST_F(DistanceAttenuation, FullEqAttenuationIsFlooredAtMinus60dB)
{
    processor.set(Ids::panner3DY, 3.0f);
    processor.set(Ids::distanceEqGainAttEnd, 2.0f); // the source is beyond the end: EQ factor 0
    vantortest::flushMessageQueue();

    EXPECT_TRUE(
        sameResponse(*record(0).coefficients, *Coefficients::makeHighShelf(48000.0, 4000.0f, 1.0f, 0.001f)));
    // Below 0.002 at 16 kHz, about -54 dB at most, which matches the 0.001 shelf gain.
    EXPECT_LT(trebleGain(0, 48000.0), 0.002);
}

TEST_F(DistanceAttenuation, NewSampleRateRedesignsTheShelves)
{
    processor.set(Ids::panner3DY, 4.0f);
    vantortest::flushMessageQueue();
    // Y was set to 4 and ends at the range's top of 3. The expected EQ factor is therefore taken
    // at y = 3.
    const auto eq = std::max(state.getEqGainAttenByPos({0.0, 3.0, 0.0}), 0.001f);

    // The redesign keeps the same EQ factor and changes only the rate.
    processor.setSampleRate(96000.0);
    vantortest::flushMessageQueue();
    EXPECT_TRUE(
        sameResponse(*record(0).coefficients, *Coefficients::makeHighShelf(96000.0, 4000.0f, 1.0f, eq)));
}

TEST_F(DistanceAttenuation, CurveOffKeepsUnityGainAnywhere)
{
    state.setBoolValueNotifyingHost(Ids::distanceAttLink, true);
    // With the link on, the EQ curve turns off as well, so the treble magnitude also stays near 1.
    state.setAttCurve(Ids::distanceGainAttCurve, brisel::DistanceAttenuationType::off);
    for (const auto y : {0.0f, 1.5f, 3.0f})
    {
        processor.set(Ids::panner3DY, y);
        processor.set(Ids::panner3DZ, -y);
        vantortest::flushMessageQueue();
        EXPECT_EQ(record(0).gain.load(), 1.0f) << y;
        EXPECT_NEAR(trebleGain(0, 48000.0), 1.0, 1e-4) << y;
    }
}

TEST_F(DistanceAttenuation, LinkSwitchAloneRecomputesNothing)
{
    processor.set(Ids::panner3DY, 2.0f);
    vantortest::flushMessageQueue();
    const auto* before = record(0).coefficients.get();

    state.setBoolValueNotifyingHost(Ids::distanceAttLink, true);
    vantortest::flushMessageQueue();
    // Switching the link changes no curve or distance, so the record keeps the same coefficients
    // object.
    EXPECT_EQ(record(0).coefficients.get(), before);

    processor.set(Ids::distanceGainAttStart, 0.5f);
    vantortest::flushMessageQueue();
    // Moving a start does change the result, so the object is replaced.
    EXPECT_NE(record(0).coefficients.get(), before);
}

TEST_F(DistanceAttenuation, DegenerateSettingsNeverProduceNaN)
{
    // Before prepareToPlay there is no sample rate; a host may also set start = end = 0 directly.
    ASSERT_EQ(processor.getCurrentSampleRate(), 0.0);
    for (const auto* id : {&Ids::distanceGainAttStart, &Ids::distanceGainAttEnd, &Ids::distanceEqGainAttStart,
                           &Ids::distanceEqGainAttEnd})
        processor.set(*id, 0.0f);
    // Each of the three curves, selected by index.
    for (const auto curve : {0.0f, 1.0f, 2.0f})
    {
        processor.set(Ids::distanceGainAttCurve, curve);
        processor.set(Ids::distanceEqGainAttCurve, curve);
        vantortest::flushMessageQueue();

        // The source is still at the listener, so its gain is 1 even with start and end both 0.
        EXPECT_EQ(record(0).gain.load(), 1.0f) << "a source at the listener";
        for (const auto c : record(0).coefficients->coefficients)
            EXPECT_TRUE(std::isfinite(c));
    }

    processor.set(Ids::panner3DX, 0.5f);
    vantortest::flushMessageQueue();
    // With start and end both 0, any distance above 0 gives gain 0, as with a step.
    EXPECT_EQ(record(0).gain.load(), 0.0f) << "beyond a step at 0";
    for (const auto c : record(0).coefficients->coefficients)
        EXPECT_TRUE(std::isfinite(c));
}

} // namespace
