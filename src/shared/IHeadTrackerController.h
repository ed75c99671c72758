#pragma once

// What the editor asks of the head tracker beyond its settings (which it writes into the configuration
// tree): how the tracker is doing, and recentring. Message thread.

namespace brisel
{

class IHeadTrackerController
{
public:
    struct Status
    {
        enum class State
        {
            off,       // tracking off
            fixed,     // a fixed orientation, no tracker
            listening, // the port is open, no message for a second or more
            receiving, // orientation messages arrive
            portInUse  // the port could not be opened; tried again every second
        };
        State state = State::off;
        int port = 0;
    };

    virtual ~IHeadTrackerController() = default;

    virtual Status getStatus() const = 0;
    /** The listener's current orientation becomes straight ahead. */
    virtual void recenter() = 0;
};

} // namespace brisel
