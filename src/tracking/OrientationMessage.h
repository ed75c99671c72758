#pragma once

// Reads the OSC messages head trackers send. Supported addresses (letter case ignored), each argument a
// 32-bit float or integer, angles in degrees, all in the convention of TrackerAngles.h:
//   "/SceneRotator/ypr", "/ypr"                  yaw, pitch, roll
//   "/SceneRotator/quaternions", "/quaternion"   w, x, y, z (any length but zero)
//   "/SceneRotator/yaw", "/yaw" (and the same for pitch and roll): one angle, the others kept
// A message with another address, another number or type of arguments, or a value that is not finite
// is not an orientation. Pure functions, any thread.

#include "tracking/TrackerAngles.h"

#include <juce_osc/juce_osc.h>

#include <optional>
#include <variant>

namespace brisel::tracker
{

/** One angle of a message that sends the three separately. */
struct SingleAngle
{
    enum class Axis
    {
        yaw,
        pitch,
        roll
    };
    Axis axis;
    double degrees;
};

/** A quaternion as the tracker sent it, not yet normalised. */
struct SentQuaternion
{
    double w, x, y, z;
};

using OrientationMessage = std::variant<YawPitchRoll, SingleAngle, SentQuaternion>;

/** The orientation a message carries, or nothing. */
std::optional<OrientationMessage> readOrientationMessage(const juce::OSCMessage& message);

} // namespace brisel::tracker
