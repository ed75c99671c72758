#include "tracking/TrackedOrientation.h"

namespace brisel::tracker
{
namespace
{
double inverted(double degrees, bool isInverted)
{
    return isInverted ? -degrees : degrees;
}
} // namespace

bool TrackedOrientation::take(const OrientationMessage& message)
{
    if (const auto* sent = std::get_if<SentQuaternion>(&message))
    {
        const auto orientation = headOrientationFromQuaternion(sent->w, sent->x, sent->y, sent->z);
        if (!orientation)
            return false;
        quaternion = orientation;
        return true;
    }

    if (const auto* full = std::get_if<YawPitchRoll>(&message))
        angles = *full;
    else
    {
        // One angle changes the last orientation sent, in whichever form it came.
        angles = sentAngles();
        const auto& single = std::get<SingleAngle>(message);
        auto& changed = single.axis == SingleAngle::Axis::yaw     ? angles.yaw
                        : single.axis == SingleAngle::Axis::pitch ? angles.pitch
                                                                  : angles.roll;
        changed = single.degrees;
    }
    quaternion.reset();
    return true;
}

YawPitchRoll TrackedOrientation::sentAngles() const
{
    return quaternion ? anglesOfHeadOrientation(*quaternion) : angles;
}

Quaternion TrackedOrientation::sentOrientation() const
{
    // A quaternion is taken as it is; only turning one of its axes over needs its angles.
    if (quaternion && !inversions.any())
        return *quaternion;

    const auto sent = sentAngles();
    return headOrientationFromAngles({inverted(sent.yaw, inversions.yaw), inverted(sent.pitch, inversions.pitch),
                                      inverted(sent.roll, inversions.roll)});
}

} // namespace brisel::tracker
