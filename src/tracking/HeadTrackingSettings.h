#pragma once

// The head-tracking configuration, kept in the child "HeadTracking" of the configuration tree
// ("ConfigState") and so saved with the project. Without the child (states saved before head
// tracking existed) tracking is off. Properties:
//   "mode"      "off", "osc" (follow a tracker on the UDP port) or "fixed" (hold yaw/pitch/roll;
//               what vantor-render --head-yaw/--head-pitch/--head-roll writes)
//   "port"      UDP port, 1 ... 65535; 8000 when absent or out of range
//   "invertYaw", "invertPitch", "invertRoll"   turn a tracker's axis over
//   "yaw", "pitch", "roll"                     the fixed orientation, degrees (TrackerAngles.h)
// Message thread, like the tree itself.

#include "tracking/TrackedOrientation.h"

#include <juce_data_structures/juce_data_structures.h>

namespace brisel
{

struct HeadTrackingSettings
{
    enum class Mode
    {
        off,
        osc,
        fixed
    };

    static constexpr int defaultPort = 8000;

    Mode mode = Mode::off;
    int port = defaultPort;
    tracker::Inversions inversions;
    tracker::YawPitchRoll fixedAngles;

    /** Reads the settings; a missing or unreadable value reads as its default. */
    static HeadTrackingSettings readFrom(const juce::ValueTree& configState);
    /** Writes every property into the child, creating it if needed. */
    void writeTo(juce::ValueTree& configState) const;

    static bool isValidPort(int port) { return port >= 1 && port <= 65535; }

    bool operator==(const HeadTrackingSettings& other) const;
    bool operator!=(const HeadTrackingSettings& other) const { return !(*this == other); }
};

namespace HeadTrackingProperties
{
inline const juce::Identifier treeType{"HeadTracking"};
inline const juce::Identifier mode{"mode"};
inline const juce::Identifier port{"port"};
inline const juce::Identifier invertYaw{"invertYaw"};
inline const juce::Identifier invertPitch{"invertPitch"};
inline const juce::Identifier invertRoll{"invertRoll"};
inline const juce::Identifier yaw{"yaw"};
inline const juce::Identifier pitch{"pitch"};
inline const juce::Identifier roll{"roll"};
} // namespace HeadTrackingProperties

} // namespace brisel
