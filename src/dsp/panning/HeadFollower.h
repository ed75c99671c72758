#pragma once

// What a headphone renderer does with the listener's head orientation: reads it once a block (following
// it at once, or at a speed the renderer limits), turns source positions by its inverse around the listener (after the group's own position, rotation and
// scale, before panning or direction lookup), and tells when the head has turned since the last block,
// so that the renderer can follow a turn faster than a move of the sources. Owned by the renderer;
// audio thread (or the thread that prepares it, never at once); no allocation, no waiting.

#include "shared/IHeadOrientationProvider.h"
#include "shared/Quaternion.h"

#include <juce_opengl/juce_opengl.h> // juce::Vector3D

#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace brisel
{

class HeadFollower
{
public:
    /** The longest a renderer takes to follow a jump of the head (a recentring), in seconds. */
    static constexpr double longestTurnSeconds = 0.02;

    /** The provider must outlive the follower. */
    explicit HeadFollower(const IHeadOrientationProvider& provider) : orientation(provider) {}

    /** Reads the head orientation for this block and follows it, turning by at most maxTurnRadians
        (>= 0; a head switched off turns back to the front first); returns whether the orientation
        read differs from the last one read. */
    bool update(double maxTurnRadians = std::numeric_limits<double>::infinity()) noexcept
    {
        const auto head = orientation.getHeadOrientation();
        const auto turned = head != lastRead;
        lastRead = head;
        if (head || followed)
        {
            const auto next = followed.value_or(Quaternion{}).turnedTowards(head.value_or(Quaternion{}),
                                                                            maxTurnRadians);
            followed = head || next != Quaternion{} ? std::optional(next) : std::nullopt;
        }
        if (followed)
            toListener = followed->conjugate().toMatrix();
        return turned;
    }

    /** A position in the scene frame as the listener's head hears it: turned by the inverse of the
        orientation followed; unchanged while tracking is off. */
    juce::Vector3D<double> towardsListener(const juce::Vector3D<double>& position) const noexcept
    {
        return followed ? rotated(toListener, position) : position;
    }

    /** update(), then every position turned towards the listener. */
    bool turnAgainstHead(std::vector<juce::Vector3D<double>>& positions) noexcept
    {
        const auto turned = update();
        for (auto& p : positions)
            p = towardsListener(p);
        return turned;
    }

private:
    const IHeadOrientationProvider& orientation;
    std::optional<Quaternion> lastRead, followed;
    std::array<double, 9> toListener{};
};

} // namespace brisel
