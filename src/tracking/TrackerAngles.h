#pragma once

// How head trackers describe an orientation over OSC, in the convention of the scene rotator most
// trackers and bridges are set up for: the rotation that keeps the scene in place, in a frame with
// x to the front, y to the left and z up. Yaw, pitch and roll in degrees, applied roll first, yaw
// last (yaw about z, positive to the left; pitch about y, positive turns the front down; roll about x,
// positive lifts the left side); a quaternion (w, x, y, z) in the same frame. So a tracker's yaw of
// 90 degrees turns a source in front to the left: the head has turned to the right.
// Pure functions, any thread.

#include "shared/Quaternion.h"

namespace brisel::tracker
{

/** Angles in degrees, any finite value (they are read modulo 360). */
struct YawPitchRoll
{
    double yaw = 0.0, pitch = 0.0, roll = 0.0;
};

/** The head orientation in the scene frame that a tracker's angles stand for. */
Quaternion headOrientationFromAngles(const YawPitchRoll& angles);

/** The head orientation in the scene frame that a tracker's quaternion stands for; nothing when the
    quaternion has no direction (zero or not finite). Any length is accepted. */
std::optional<Quaternion> headOrientationFromQuaternion(double w, double x, double y, double z);

/** The tracker's angles for a head orientation, each -180 ... 180 (pitch -90 ... 90). */
YawPitchRoll anglesOfHeadOrientation(const Quaternion& headOrientation);

} // namespace brisel::tracker
