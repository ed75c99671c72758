// The head-tracking settings in the configuration tree: defaults without the child, a round trip through
// the state's XML text, and every unreadable value read as its default.
#include "tracking/HeadTrackingSettings.h"

#include <gtest/gtest.h>

namespace
{
using brisel::HeadTrackingSettings;
using Mode = HeadTrackingSettings::Mode;

// Parses the text and reads the settings from the resulting tree, as when a host restores saved
// state.
HeadTrackingSettings readXml(const char* text)
{
    const auto xml = juce::parseXML(text);
    return HeadTrackingSettings::readFrom(juce::ValueTree::fromXml(*xml));
}

// With no HeadTracking child, the settings equal a default-constructed one: off, on port 8000.
TEST(HeadTrackingSettings, AStateWithoutTheChildIsOffOnTheDefaultPort)
{
    const auto settings = readXml(R"(<ConfigState isAdvanced="0" isDark="1"/>)");
    EXPECT_EQ(settings, HeadTrackingSettings());
    EXPECT_EQ(settings.mode, Mode::off);
    EXPECT_EQ(settings.port, 8000);
}

TEST(HeadTrackingSettings, SurviveTheStatesXmlText)
{
    HeadTrackingSettings settings;
    settings.mode = Mode::osc;
    settings.port = 9001;
    settings.inversions = {true, false, true};
    // These angles are exact in binary and short in decimal, so equality can hold after the trip
    // through text.
    settings.fixedAngles = {12.5, -3.25, 180};

    juce::ValueTree configState("ConfigState");
    settings.writeTo(configState);
    // Writes the tree to XML text and parses it back, as a saved and restored state would be.
    const auto text = configState.createXml()->toString();
    const auto restored = HeadTrackingSettings::readFrom(juce::ValueTree::fromXml(*juce::parseXML(text)));
    EXPECT_EQ(restored, settings) << text;
}

TEST(HeadTrackingSettings, UnreadableValuesReadAsTheirDefaults)
{
    // Every attribute here is unreadable: an unknown mode, a port above 65535, a non-boolean
    // inversion and non-finite angles. Each falls back to its default.
    const auto settings = readXml(R"(<ConfigState><HeadTracking mode="sideways" port="80000" invertYaw="maybe"
                                     yaw="nan" pitch="inf" roll="-1e999"/></ConfigState>)");
    EXPECT_EQ(settings, HeadTrackingSettings());
    // Ports that are out of range, fractional, partly numeric, empty or blank all read as 8000.
    for (const auto* port : {"0", "-1", "65536", "8000.5", "12ab", "", " "})
    {
        const auto xml = juce::String(R"(<ConfigState><HeadTracking mode="osc" port=")") + port + R"("/></ConfigState>)";
        EXPECT_EQ(readXml(xml.toRawUTF8()).port, 8000) << port;
    }
    // 65535 is the largest valid port and is kept; 65536 falls back.
    EXPECT_EQ(readXml(R"(<ConfigState><HeadTracking mode="osc" port="65535"/></ConfigState>)").port, 65535);
    // A fixed mode with no angle attributes still reads as fixed.
    EXPECT_EQ(readXml(R"(<ConfigState><HeadTracking mode="fixed"/></ConfigState>)").mode, Mode::fixed);
}

} // namespace
