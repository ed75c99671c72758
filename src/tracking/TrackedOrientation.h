#pragma once

// The head orientation a tracker's messages add up to: the last full orientation it sent, with single
// angles changed as they come, each inverted axis turned the other way, and measured from the
// orientation the listener last recentred at. Plain value logic; the owner serialises the calls.

#include "tracking/OrientationMessage.h"

namespace brisel::tracker
{

/** Axes whose sign a tracker has the other way round. */
struct Inversions
{
    bool yaw = false, pitch = false, roll = false;

    bool any() const { return yaw || pitch || roll; }
};

class TrackedOrientation
{
public:
    /** Takes the message's orientation; returns false, changing nothing, for a quaternion with no
        direction. */
    bool take(const OrientationMessage& message);

    void setInversions(const Inversions& newInversions) { inversions = newInversions; }

    /** The orientation now becomes straight ahead. */
    void recenter() { reference = sentOrientation(); }

    /** The head orientation in the scene frame, relative to the last recentring. */
    Quaternion headOrientation() const { return reference.conjugate() * sentOrientation(); }

private:
    /** What the tracker sent, its inverted axes turned over, before recentring. */
    Quaternion sentOrientation() const;
    YawPitchRoll sentAngles() const;

    YawPitchRoll angles;                     // the last angles sent, when no quaternion came since
    std::optional<Quaternion> quaternion;    // the last quaternion sent, as a head orientation
    Inversions inversions;
    Quaternion reference;
};

} // namespace brisel::tracker
