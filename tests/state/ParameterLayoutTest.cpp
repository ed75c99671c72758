// The 24 parameters as the host sees them: order, kinds, ranges, defaults, texts and automation.
#include "StateTestProcessor.h"
#include "state/ValueTexts.h"

#include <gtest/gtest.h>

namespace
{
namespace Ids = brisel::ParameterIds;
using statetest::StateTestProcessor;

// The four parameter classes the host can tell apart, as recognised by kindOf.
enum class Kind
{
    floating,
    integer,
    boolean,
    choice
};

struct ParameterRow
{
    // The ID is held by reference, so a row points at the string object in ParameterIds rather
    // than at a copy.
    const juce::String& id;
    const char* name;
    Kind kind;
    float minimum;
    float maximum;
    float defaultValue; // in the parameter's range; the index for a choice
    bool automatable;
};

// The yaw, pitch and roll range ends are compared with exact equality, so this must be exactly the
// float each parameter stores for pi.
constexpr float floatPi = 3.1415927f;
// This is the upper end of both attenuation start ranges, also compared exactly, so the rounding
// of this literal matters.
constexpr float corner = 5.196152f; // 3 * sqrt(3)

// Host order.
const ParameterRow parameterTable[] = {
    {Ids::wChannelGain, "Density", Kind::floating, -3.0f, 0.0f, 0.0f, true},
    {Ids::masterGain, "Master Gain", Kind::floating, -20.0f, 12.0f, 0.0f, true},
    {Ids::transcodingOrder, "Transcoding Ambisonic Order", Kind::integer, 1.0f, 7.0f, 7.0f, true},
    {Ids::panner3DX, "X", Kind::floating, -3.0f, 3.0f, 0.0f, true},
    {Ids::panner3DY, "Y", Kind::floating, -3.0f, 3.0f, 0.0f, true},
    {Ids::panner3DZ, "Z", Kind::floating, -3.0f, 3.0f, 0.0f, true},
    {Ids::panner3DYaw, "Yaw", Kind::floating, -floatPi, floatPi, 0.0f, true},
    {Ids::panner3DPitch, "Pitch", Kind::floating, -floatPi, floatPi, 0.0f, true},
    {Ids::panner3DRoll, "Roll", Kind::floating, -floatPi, floatPi, 0.0f, true},
    {Ids::width, "Width", Kind::floating, 0.0f, 3.0f, 1.0f, true},
    {Ids::height, "Height", Kind::floating, 0.0f, 3.0f, 1.0f, true},
    {Ids::depth, "Depth", Kind::floating, 0.0f, 3.0f, 1.0f, true},
    {Ids::widthHeightLink, "Width Height Link", Kind::boolean, 0.0f, 1.0f, 0.0f, true},
    {Ids::heightDepthLink, "Height Depth Link", Kind::boolean, 0.0f, 1.0f, 0.0f, true},
    {Ids::depthWidthLink, "Depth Width Link", Kind::boolean, 0.0f, 1.0f, 0.0f, true},
    {Ids::distanceGainAttStart, "Gain Attenuation Start", Kind::floating, 0.0f, corner, 1.0f, false},
    {Ids::distanceGainAttEnd, "Gain Attenuation End", Kind::floating, 0.0f, 20.0f, 5.7157674f, false},
    {Ids::distanceGainAttCurve, "Gain Attenuation Curve", Kind::choice, 0.0f, 2.0f, 2.0f, false},
    {Ids::distanceEqGainAttStart, "EQ Attenuation Start", Kind::floating, 0.0f, corner, 1.0f, false},
    {Ids::distanceEqGainAttEnd, "EQ Attenuation End", Kind::floating, 0.0f, 20.0f, 5.7157674f, false},
    {Ids::distanceEqGainAttCurve, "EQ Attenuation Curve", Kind::choice, 0.0f, 2.0f, 2.0f, false},
    {Ids::distanceAttLink, "Distance Attenuation Link", Kind::boolean, 0.0f, 1.0f, 0.0f, true},
    {Ids::inputChannelConfig, "Input Channel Config", Kind::choice, 0.0f, 1.0f, 0.0f, false},
    {Ids::outputChannelConfig, "Output Channel Config", Kind::choice, 0.0f, 3.0f, 2.0f, false},
};

// The casts are tried in a fixed order (integer, boolean, choice), and any ranged parameter that
// matches none of them counts as floating.
Kind kindOf(juce::RangedAudioParameter* parameter)
{
    if (dynamic_cast<juce::AudioParameterInt*>(parameter) != nullptr)
        return Kind::integer;
    if (dynamic_cast<juce::AudioParameterBool*>(parameter) != nullptr)
        return Kind::boolean;
    if (dynamic_cast<juce::AudioParameterChoice*>(parameter) != nullptr)
        return Kind::choice;
    return Kind::floating;
}

// A parameter's index in the host list must equal its row index in parameterTable. Moving a row,
// or a parameter, breaks the test, because hosts address parameters by position.
TEST(ParameterSet, HostSeesTheTableInOrder)
{
    StateTestProcessor processor;
    const auto& hostOrder = processor.getParameters();
    ASSERT_EQ(hostOrder.size(), 24);

    for (int index = 0; index < 24; ++index)
    {
        const auto& row = parameterTable[index];
        SCOPED_TRACE(row.id);
        auto* parameter = processor.manager.getParameter(row.id);
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(hostOrder[index], parameter);
        EXPECT_EQ(parameter->getParameterID(), row.id);
        EXPECT_EQ(parameter->getVersionHint(), 0);
        // The name is read with a 100-character limit, wide enough that no expected name is cut
        // short.
        EXPECT_EQ(parameter->getName(100), row.name);
        EXPECT_EQ(parameter->getLabel(), "");
        EXPECT_EQ(parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_EQ(kindOf(parameter), row.kind);
        EXPECT_EQ(parameter->isAutomatable(), row.automatable);

        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ(range.start, row.minimum);
        EXPECT_EQ(range.end, row.maximum);
        // Interval and skew are only pinned down for continuous parameters, because integer,
        // boolean and choice ranges carry their own step.
        if (row.kind == Kind::floating)
        {
            EXPECT_EQ(range.interval, 0.0f);
            EXPECT_EQ(range.skew, 1.0f);
        }
        // The default is stored normalised and converted back into the range. For example, a
        // transcoding order default of 7 in 1..7 normalises to 1.0 and must come back as 7. The
        // next line also checks that a fresh manager starts at that same value.
        EXPECT_FLOAT_EQ(parameter->convertFrom0to1(parameter->getDefaultValue()), row.defaultValue);
        EXPECT_FLOAT_EQ(processor.manager.getRangedParameterValue(row.id), row.defaultValue) << "fresh value";
    }
}

// The group ID string is checked exactly as spelled, since it is part of what the host sees.
TEST(ParameterSet, AllLiveInTheOneGlobalGroup)
{
    StateTestProcessor processor;
    const auto groups = processor.getParameterTree().getSubgroups(false);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0]->getID(), "Gropup");
    EXPECT_EQ(groups[0]->getName(), "Global");
    EXPECT_EQ(groups[0]->getSeparator(), "|");
    EXPECT_EQ(groups[0]->getParameters(false).size(), 24);
    // The root type of the state tree is "Parameters", the same tag the saved-state test finds
    // inside the processor's stored XML.
    EXPECT_EQ(processor.manager.apvts.state.getType().toString(), "Parameters");
}

// The stored value of a choice is its index, so these lists must keep this order. For example, the
// output default of 2 in the table means "Binaural(HPL)" only while that is the third entry.
TEST(ParameterSet, ChoicesAreInStoredIndexOrder)
{
    StateTestProcessor processor;
    auto choicesOf = [&](const juce::String& id)
    { return dynamic_cast<juce::AudioParameterChoice*>(processor.manager.getParameter(id))->choices; };

    // Both curve parameters share one list, so the same stored index means the same curve for gain
    // and for EQ.
    const juce::StringArray curves{"Off", "Linear", "Cosine"};
    EXPECT_EQ(choicesOf(Ids::distanceGainAttCurve), curves);
    EXPECT_EQ(choicesOf(Ids::distanceEqGainAttCurve), curves);
    EXPECT_EQ(choicesOf(Ids::inputChannelConfig), juce::StringArray({"Mono", "Stereo"}));
    EXPECT_EQ(choicesOf(Ids::outputChannelConfig), juce::StringArray({"Mono", "Stereo", "Binaural(HPL)", "Binaural(HRTF)"}));
}

struct TextCase
{
    const juce::String& id;
    float value; // in the parameter's range
    const char* text;
};

// Each value is given in the parameter's own range and normalised before getText, so the
// conversion is exercised too. Angles are in radians but shown as whole degrees: 0.5 rad is about
// 28.65 degrees, so it shows as "29", and pi shows as "180". Gains show one decimal with "dB",
// positions and distances two decimals, and width, depth and density one decimal.
TEST(ParameterSet, ValueTexts)
{
    const TextCase cases[] = {
        {Ids::masterGain, -20.0f, "-20.0dB"},
        {Ids::masterGain, 0.0f, "0.0dB"},
        {Ids::masterGain, -3.0f, "-3.0dB"},
        {Ids::masterGain, 12.0f, "12.0dB"},
        {Ids::panner3DYaw, floatPi, "180"},
        {Ids::panner3DYaw, -floatPi, "-180"},
        {Ids::panner3DYaw, 0.5f, "29"},
        {Ids::panner3DPitch, -0.5f, "-29"},
        {Ids::panner3DRoll, 0.0f, "0"},
        {Ids::transcodingOrder, 7.0f, "7"},
        {Ids::transcodingOrder, 1.0f, "1"},
        {Ids::wChannelGain, -1.5f, "-1.5"},
        {Ids::wChannelGain, 0.0f, "0.0"},
        {Ids::width, 1.0f, "1.0"},
        {Ids::depth, 2.5f, "2.5"},
        {Ids::panner3DX, -3.0f, "-3.00"},
        {Ids::panner3DZ, 1.234f, "1.23"},
        {Ids::distanceGainAttStart, 1.0f, "1.00"},
        {Ids::distanceEqGainAttEnd, 5.7157674f, "5.72"},
        {Ids::distanceGainAttCurve, 0.0f, "Off"},
        {Ids::distanceGainAttCurve, 1.0f, "Linear"},
        {Ids::distanceEqGainAttCurve, 2.0f, "Cosine"},
        {Ids::widthHeightLink, 1.0f, "On"},
        {Ids::distanceAttLink, 0.0f, "Off"},
        {Ids::inputChannelConfig, 1.0f, "Stereo"},
        {Ids::outputChannelConfig, 2.0f, "Binaural(HPL)"},
        {Ids::outputChannelConfig, 3.0f, "Binaural(HRTF)"},
        {Ids::outputChannelConfig, 0.0f, "Mono"},
    };

    StateTestProcessor processor;
    for (const auto& textCase : cases)
    {
        auto* parameter = processor.manager.getParameter(textCase.id);
        // The 1024-character limit is wide enough that no expected text is truncated.
        EXPECT_EQ(parameter->getText(parameter->convertTo0to1(textCase.value), 1024), textCase.text)
            << textCase.id << " at " << textCase.value;
    }
}

// The gain text switches to "-inf dB" somewhere between -74.9 and -74.99, and below that as well.
// Note that the minus-infinity text has a space before "dB", while the numeric texts do not.
TEST(ParameterSet, MasterGainTextFallsToMinusInfinityAtTheFloor)
{
    EXPECT_EQ(brisel::ValueTexts::decibels(-74.99f), "-inf dB");
    EXPECT_EQ(brisel::ValueTexts::decibels(-100.0f), "-inf dB");
    EXPECT_EQ(brisel::ValueTexts::decibels(-74.9f), "-74.9dB");
}

// Plain values outside a range are clamped to its nearer end: X at 7 becomes 3, a master gain of
// -60 becomes -20, and a transcoding order of 11 becomes 7.
TEST(ParameterSet, ValuesOutsideARangeAreLimited)
{
    StateTestProcessor processor;
    processor.set(Ids::panner3DX, 7.0f);
    processor.set(Ids::masterGain, -60.0f);
    processor.set(Ids::transcodingOrder, 11.0f);
    EXPECT_EQ(processor.manager.getRangedParameterValue(Ids::panner3DX), 3.0f);
    EXPECT_EQ(processor.manager.getRangedParameterValue(Ids::masterGain), -20.0f);
    EXPECT_EQ(processor.manager.getRangedParameterIntValue(Ids::transcodingOrder), 7);
}

} // namespace
