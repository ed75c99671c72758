#pragma once

// Read face of the listener's head orientation, which the headphone outputs follow. Any thread;
// wait-free, no allocation, so the audio thread reads it every block.

#include "shared/Quaternion.h"

#include <optional>

namespace brisel
{

class IHeadOrientationProvider
{
public:
    virtual ~IHeadOrientationProvider() = default;

    /** The head's orientation in the scene frame while head tracking is on; nothing while it is off.
        Sources are turned by its inverse around the listener. */
    virtual std::optional<Quaternion> getHeadOrientation() const = 0;
};

} // namespace brisel
