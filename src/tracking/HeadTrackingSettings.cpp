/*
 * Converts head-tracking settings to and from the properties of the configuration tree's child.
 * Reading is defensive because restored values arrive as text: an unknown mode reads as off, a bad
 * port as the default and a non-finite angle as zero. writeTo writes every property. operator==
 * compares every field, which lets the head tracker skip settings that did not change.
 */
#include "tracking/HeadTrackingSettings.h"

#include <array>
#include <cmath>
#include <utility>

namespace brisel
{
namespace
{
namespace props = HeadTrackingProperties;
using Mode = HeadTrackingSettings::Mode;

// One table serves both directions, so the stored text and the enum cannot drift apart.
constexpr std::array<std::pair<Mode, const char*>, 3> modeTexts{
    {{Mode::off, "off"}, {Mode::osc, "osc"}, {Mode::fixed, "fixed"}}};

Mode modeOf(const juce::var& value)
{
    for (const auto& [mode, text] : modeTexts)
        if (value.toString() == text)
            return mode;
    // A missing or unknown text falls back to off.
    return Mode::off;
}

const char* textOf(Mode mode)
{
    for (const auto& [candidate, text] : modeTexts)
        if (candidate == mode)
            return text;
    // Not reached for the three listed modes; kept as a fallback.
    return "off";
}

// Restored from XML, every value is text.
int portOf(const juce::var& value)
{
    const auto text = value.toString().trim();
    const auto port = text.getIntValue();
    // The text must be one to five plain digits before its value counts. "8000" passes; "-1",
    // "80a0", an empty text and "123456" give defaultPort; "70000" passes the digit check but
    // fails isValidPort.
    const bool isWholeNumber = text.isNotEmpty() && text.length() <= 5 && text.containsOnly("0123456789");
    return isWholeNumber && HeadTrackingSettings::isValidPort(port) ? port : HeadTrackingSettings::defaultPort;
}

double finiteOrZero(const juce::var& value)
{
    // The conversion yields NaN or infinity for some inputs; those read as zero.
    const auto number = static_cast<double>(value);
    return std::isfinite(number) ? number : 0.0;
}
} // namespace

HeadTrackingSettings HeadTrackingSettings::readFrom(const juce::ValueTree& configState)
{
    const auto tree = configState.getChildWithName(props::treeType);
    HeadTrackingSettings settings;
    // Without the child every field keeps its default: mode off, port 8000.
    if (!tree.isValid())
        return settings;

    settings.mode = modeOf(tree[props::mode]);
    settings.port = portOf(tree[props::port]);
    // Each flag is converted from the stored var; an absent property reads as false.
    settings.inversions = {static_cast<bool>(tree[props::invertYaw]), static_cast<bool>(tree[props::invertPitch]),
                           static_cast<bool>(tree[props::invertRoll])};
    settings.fixedAngles = {finiteOrZero(tree[props::yaw]), finiteOrZero(tree[props::pitch]),
                            finiteOrZero(tree[props::roll])};
    return settings;
}

void HeadTrackingSettings::writeTo(juce::ValueTree& configState) const
{
    // Creates the child if needed, without an undo manager.
    auto tree = configState.getOrCreateChildWithName(props::treeType, nullptr);
    tree.setProperty(props::mode, textOf(mode), nullptr);
    tree.setProperty(props::port, port, nullptr);
    tree.setProperty(props::invertYaw, inversions.yaw, nullptr);
    tree.setProperty(props::invertPitch, inversions.pitch, nullptr);
    tree.setProperty(props::invertRoll, inversions.roll, nullptr);
    tree.setProperty(props::yaw, fixedAngles.yaw, nullptr);
    tree.setProperty(props::pitch, fixedAngles.pitch, nullptr);
    tree.setProperty(props::roll, fixedAngles.roll, nullptr);
}

bool HeadTrackingSettings::operator==(const HeadTrackingSettings& other) const
{
    const auto& a = inversions;
    const auto& b = other.inversions;
    // Angles are compared exactly, so any change to a fixed angle counts as new settings.
    return mode == other.mode && port == other.port && a.yaw == b.yaw && a.pitch == b.pitch && a.roll == b.roll &&
           fixedAngles.yaw == other.fixedAngles.yaw && fixedAngles.pitch == other.fixedAngles.pitch &&
           fixedAngles.roll == other.fixedAngles.roll;
}

} // namespace brisel
