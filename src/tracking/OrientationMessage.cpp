/*
 * Parses one OSC message into an orientation reading. The address picks the form: three angles,
 * four quaternion components, or one angle of a given axis. The argument count must match that
 * form exactly, and each argument must be a finite float32 or int32. Any mismatch gives an empty
 * optional rather than a partial value.
 */
#include "tracking/OrientationMessage.h"

#include <array>
#include <cmath>

namespace brisel::tracker
{
namespace
{
using Axis = SingleAngle::Axis;

/** What a message to an address carries: three angles, a quaternion or one angle (of `axis`). */
struct Address
{
    const char* pattern;
    int numArguments;
    // Read only for the one-argument addresses; the others just fill it with yaw.
    Axis axis;
};

// Each form is accepted both with and without the SceneRotator prefix.
constexpr std::array<Address, 10> addresses{{{"/SceneRotator/ypr", 3, Axis::yaw},
                                             {"/ypr", 3, Axis::yaw},
                                             {"/SceneRotator/quaternions", 4, Axis::yaw},
                                             {"/quaternion", 4, Axis::yaw},
                                             {"/SceneRotator/yaw", 1, Axis::yaw},
                                             {"/yaw", 1, Axis::yaw},
                                             {"/SceneRotator/pitch", 1, Axis::pitch},
                                             {"/pitch", 1, Axis::pitch},
                                             {"/SceneRotator/roll", 1, Axis::roll},
                                             {"/roll", 1, Axis::roll}}};

const Address* findAddress(const juce::OSCAddressPattern& pattern)
{
    const auto text = pattern.toString();
    for (const auto& address : addresses)
        if (text.equalsIgnoreCase(address.pattern))
            return &address;
    return nullptr;
}

std::optional<double> numberOf(const juce::OSCArgument& argument)
{
    double value = 0.0;
    if (argument.isFloat32())
        value = argument.getFloat32();
    else if (argument.isInt32())
        value = argument.getInt32();
    else
        return std::nullopt;
    // NaN or infinity rejects the whole message.
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}
} // namespace

std::optional<OrientationMessage> readOrientationMessage(const juce::OSCMessage& message)
{
    const auto* address = findAddress(message.getAddressPattern());
    // For example, "/ypr" with two arguments is rejected before any argument is read.
    if (address == nullptr || message.size() != address->numArguments)
        return std::nullopt;

    // Four slots fit the largest form, the quaternion.
    std::array<double, 4> v{};
    for (int i = 0; i < message.size(); ++i)
    {
        const auto value = numberOf(message[i]);
        if (!value)
            return std::nullopt;
        v[static_cast<size_t>(i)] = *value;
    }

    if (address->numArguments == 3)
        return YawPitchRoll{v[0], v[1], v[2]};
    if (address->numArguments == 4)
        return SentQuaternion{v[0], v[1], v[2], v[3]};
    // Only the one-argument addresses are left at this point.
    return SingleAngle{address->axis, v[0]};
}

} // namespace brisel::tracker
