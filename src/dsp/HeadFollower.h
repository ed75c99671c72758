#pragma once

// What a headphone renderer does with the listener's head orientation: turns the source positions of a
// block by its inverse around the listener (after the group's own position, rotation and scale, before
// panning or direction lookup), and tells when the head has turned since the last block, so that the
// renderer can follow a turn faster than a move of the sources. Owned by the renderer; audio thread
// (or the thread that prepares it, never at once); no allocation, no waiting.

#include "dsp/Quaternion.h"
#include "state/IHeadOrientationProvider.h"

#include <juce_opengl/juce_opengl.h> // juce::Vector3D

#include <optional>
#include <vector>

namespace brisel
{

class HeadFollower
{
public:
    /** The provider must outlive the follower. */
    explicit HeadFollower(const IHeadOrientationProvider& provider) : orientation(provider) {}

    /** Turns the positions (scene frame) against the current head orientation; none while tracking is
        off. Returns whether the orientation differs from the one of the last call. */
    bool turnAgainstHead(std::vector<juce::Vector3D<double>>& positions) noexcept
    {
        const auto head = orientation.getHeadOrientation();
        const auto turned = head != lastOrientation;
        lastOrientation = head;
        if (head)
        {
            const auto toListener = head->conjugate().toMatrix();
            for (auto& p : positions)
                p = rotated(toListener, p);
        }
        return turned;
    }

private:
    const IHeadOrientationProvider& orientation;
    std::optional<Quaternion> lastOrientation;
};

} // namespace brisel
