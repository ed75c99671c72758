// The 24 parameters as a VST3 host sees them through JUCE's wrapper, which adds its own bypass.
#include "support/HostedPlugin.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
// One row per parameter, in the order the host lists them, so a row's position in hostedTable is
// the parameter's host index.
struct HostedRow
{
    const char* name;
    bool automatable;
    // The text the parameter shows at its default value, and also the text a fresh instance must
    // show as its current value.
    const char* defaultText;
};

// Host order.
const HostedRow hostedTable[] = {
    {"Density", true, "0.0"},
    {"Master Gain", true, "0.0dB"},
    {"Transcoding Ambisonic Order", true, "7"},
    {"X", true, "0.00"},
    {"Y", true, "0.00"},
    {"Z", true, "0.00"},
    {"Yaw", true, "0"},
    {"Pitch", true, "0"},
    {"Roll", true, "0"},
    {"Width", true, "1.0"},
    {"Height", true, "1.0"},
    {"Depth", true, "1.0"},
    {"Width Height Link", true, "Off"},
    {"Height Depth Link", true, "Off"},
    {"Depth Width Link", true, "Off"},
    {"Gain Attenuation Start", false, "1.00"},
    {"Gain Attenuation End", false, "5.72"},
    {"Gain Attenuation Curve", false, "Cosine"},
    {"EQ Attenuation Start", false, "1.00"},
    {"EQ Attenuation End", false, "5.72"},
    {"EQ Attenuation Curve", false, "Cosine"},
    {"Distance Attenuation Link", true, "Off"},
    {"Input Channel Config", false, "Mono"},
    {"Output Channel Config", false, "Binaural(HPL)"},
};

class HostedParameters : public ::testing::Test
{
protected:
    // No bounds check: index must stay below getParameters().size(), which the first test pins at
    // 25.
    juce::AudioProcessorParameter& at(int index) { return *plugin->getParameters()[index]; }

    // Each test loads its own instance, so values set in one test never reach another.
    std::unique_ptr<juce::AudioPluginInstance> plugin = vantortest::loadBuiltPlugin();
};

TEST_F(HostedParameters, TwentyFourInOrderThenTheWrappersBypass)
{
    const auto& parameters = plugin->getParameters();
    // The 24 rows of hostedTable plus the wrapper's bypass, which must come last at index 24.
    ASSERT_EQ(parameters.size(), 25);

    for (int index = 0; index < 24; ++index)
    {
        const auto& row = hostedTable[index];
        auto& parameter = at(index);
        EXPECT_EQ(parameter.getName(128), row.name) << "parameter " << index;
        EXPECT_EQ(parameter.isAutomatable(), row.automatable) << row.name;
        // The default is checked two ways: as the text of the default normalised value, and as the
        // current value, so a fresh instance must start at its defaults.
        EXPECT_EQ(parameter.getText(parameter.getDefaultValue(), 128), row.defaultText) << row.name;
        EXPECT_EQ(parameter.getCurrentValueAsText(), row.defaultText) << row.name;
    }

    EXPECT_EQ(parameters[24], plugin->getBypassParameter());
    EXPECT_EQ(parameters[24]->getName(128), "Bypass");
}

struct HostedText
{
    int index;
    // Host value in 0..1; for example, index 23 gives Mono at 0, Stereo at 1/3, Binaural(HPL) at
    // 2/3 and Binaural(HRTF) at 1.
    float normalised;
    const char* text;
};

TEST_F(HostedParameters, ValueTexts)
{
    // Mostly the ends of each range, plus midpoints such as 0.5 on Density giving -1.5 and 0.5 on
    // Curve giving Linear.
    const HostedText cases[] = {
        {0, 0.5f, "-1.5"},    {1, 0.0f, "-20.0dB"}, {1, 1.0f, "12.0dB"},     {2, 1.0f, "7"},
        {2, 0.0f, "1"},       {3, 1.0f, "3.00"},    {5, 0.0f, "-3.00"},      {6, 1.0f, "180"},
        {6, 0.0f, "-180"},    {8, 0.5f, "0"},       {9, 1.0f / 3.0f, "1.0"}, {11, 1.0f, "3.0"},
        {12, 1.0f, "On"},     {16, 1.0f, "20.00"},  {17, 0.0f, "Off"},       {17, 0.5f, "Linear"},
        {20, 1.0f, "Cosine"}, {22, 1.0f, "Stereo"}, {23, 0.0f, "Mono"},      {23, 1.0f / 3.0f, "Stereo"},
        {23, 2.0f / 3.0f, "Binaural(HPL)"},           {23, 1.0f, "Binaural(HRTF)"},
    };

    for (const auto& c : cases)
        EXPECT_EQ(at(c.index).getText(c.normalised, 128), c.text)
            << at(c.index).getName(128) << " at " << c.normalised;
}

TEST_F(HostedParameters, SavedStateRestoresEveryParameter)
{
    // A fixed seed makes the offsets, and so the values saved, the same on every run.
    juce::Random random(11);
    juce::StringArray texts;
    for (int index = 0; index < 24; ++index)
    {
        auto& parameter = at(index);
        // Away from the default, which puts every choice, switch and the order on another entry.
        const auto offset = 0.2f * random.nextFloat();
        // A default below 0.5 moves to 0.75..0.95 and any other to 0.05..0.25, so each value lands
        // more than 0.25 from its default; the check below requires this to change the shown text.
        parameter.setValueNotifyingHost(parameter.getDefaultValue() < 0.5f ? 0.75f + offset : 0.05f + offset);
        // The text after the change is what the restored instance must show later.
        texts.add(parameter.getCurrentValueAsText());
        EXPECT_NE(texts[index], hostedTable[index].defaultText) << hostedTable[index].name;
    }

    juce::MemoryBlock saved;
    plugin->getStateInformation(saved);

    auto restored = vantortest::loadBuiltPlugin();
    auto resave = [&restored]
    {
        juce::MemoryBlock block;
        restored->getStateInformation(block);
        return block;
    };
    // The state goes into a second, separately loaded instance rather than back into the first.
    restored->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    // The restore can land after setStateInformation returns, so the message loop is pumped until
    // the restored instance saves exactly the bytes it was given, with 2000 passed as the limit.
    EXPECT_TRUE(vantortest::pumpMessagesUntil([&] { return resave() == saved; }, 2000))
        << "the restored plug-in saves the same state";

    for (int index = 0; index < 24; ++index)
        EXPECT_EQ(restored->getParameters()[index]->getCurrentValueAsText(), texts[index])
            << hostedTable[index].name;
}

} // namespace
