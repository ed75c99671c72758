#include "tracking/TrackerAngles.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace brisel::tracker
{
namespace
{
// The tracker's frame has its x to the front and y to the left; the scene's x points right and its y
// to the front. The two share z, so a turn of the frame about z carries one quaternion into the other.
Quaternion toSceneFrame(const Quaternion& q)
{
    return {q.w, -q.y, q.x, q.z};
}

Quaternion toTrackerFrame(const Quaternion& q)
{
    return {q.w, q.y, -q.x, q.z};
}

// Angles far beyond a turn are taken modulo 360 first, where the conversion is still exact.
double radians(double degrees)
{
    return juce::degreesToRadians(std::fmod(degrees, 360.0));
}
} // namespace

Quaternion headOrientationFromAngles(const YawPitchRoll& angles)
{
    const auto yaw = Quaternion::aboutAxis(0.0, 0.0, 1.0, radians(angles.yaw));
    const auto pitch = Quaternion::aboutAxis(0.0, 1.0, 0.0, radians(angles.pitch));
    const auto roll = Quaternion::aboutAxis(1.0, 0.0, 0.0, radians(angles.roll));
    // The angles turn the scene; the head has turned the other way.
    return toSceneFrame(yaw * pitch * roll).conjugate();
}

std::optional<Quaternion> headOrientationFromQuaternion(double w, double x, double y, double z)
{
    const auto unit = Quaternion{w, x, y, z}.normalised();
    if (!unit)
        return std::nullopt;
    return toSceneFrame(*unit).conjugate();
}

YawPitchRoll anglesOfHeadOrientation(const Quaternion& headOrientation)
{
    const auto q = toTrackerFrame(headOrientation.conjugate());
    const auto sinPitch = std::clamp(2.0 * (q.w * q.y - q.z * q.x), -1.0, 1.0);
    return {juce::radiansToDegrees(std::atan2(2.0 * (q.w * q.z + q.x * q.y), 1.0 - 2.0 * (q.y * q.y + q.z * q.z))),
            juce::radiansToDegrees(std::asin(sinPitch)),
            juce::radiansToDegrees(std::atan2(2.0 * (q.w * q.x + q.y * q.z), 1.0 - 2.0 * (q.x * q.x + q.y * q.y)))};
}

} // namespace brisel::tracker
