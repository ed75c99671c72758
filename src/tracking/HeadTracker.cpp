#include "tracking/HeadTracker.h"

namespace brisel
{
namespace
{
using Mode = HeadTrackingSettings::Mode;

// A port that could not be opened is tried again this often, so tracking starts once it is free.
constexpr int retryIntervalMs = 1000;
// A tracker that has sent nothing for this long shows as merely listened for.
constexpr juce::uint32 receivingTimeoutMs = 1000;
} // namespace

HeadTracker::HeadTracker(juce::ValueTree& tree, SharedHeadOrientation& orientationOutput)
    : configState(tree), output(orientationOutput)
{
    receiver.addListener(this);
    configState.addListener(this);
    applySettings();
}

HeadTracker::~HeadTracker()
{
    configState.removeListener(this);
    closePort();
    receiver.removeListener(this);
}

IHeadTrackerController::Status HeadTracker::getStatus() const
{
    using State = Status::State;
    switch (settings.mode)
    {
    case Mode::off:
        return {State::off, settings.port};
    case Mode::fixed:
        return {State::fixed, settings.port};
    case Mode::osc:
        break;
    }
    if (socket == nullptr)
        return {State::portInUse, settings.port};

    const auto last = lastMessageTime.load();
    const bool isReceiving = last != 0 && juce::Time::getMillisecondCounter() - last < receivingTimeoutMs;
    return {isReceiving ? State::receiving : State::listening, settings.port};
}

void HeadTracker::recenter()
{
    const std::lock_guard<std::mutex> guard(orientationLock);
    orientation.recenter();
    if (settings.mode == Mode::osc)
        output.publish(orientation.headOrientation());
}

void HeadTracker::applySettings()
{
    const auto next = HeadTrackingSettings::readFrom(configState);
    if (next == settings)
        return;

    const auto previous = settings;
    settings = next;
    // The receiver's thread is stopped before anything else is published, so it never overwrites it.
    if (previous.mode == Mode::osc && (next.mode != Mode::osc || next.port != previous.port))
        closePort();

    {
        const std::lock_guard<std::mutex> guard(orientationLock);
        if (next.mode == Mode::osc && previous.mode != Mode::osc)
        {
            // A tracker that starts anew starts straight ahead.
            orientation = {};
            lastMessageTime = 0;
        }
        orientation.setInversions(next.inversions);

        if (next.mode == Mode::off)
            output.clear();
        else if (next.mode == Mode::fixed)
            output.publish(tracker::headOrientationFromAngles(next.fixedAngles));
        else
            output.publish(orientation.headOrientation());
    }

    if (next.mode == Mode::osc && socket == nullptr)
        openPort();
}

void HeadTracker::openPort()
{
    // Port reuse off: a port another program or instance holds is reported, not silently shared.
    auto candidate = std::make_unique<juce::DatagramSocket>(false);
    candidate->setEnablePortReuse(false);
    if (candidate->bindToPort(settings.port) && receiver.connectToSocket(*candidate))
    {
        socket = std::move(candidate);
        stopTimer();
        return;
    }
    startTimer(retryIntervalMs);
}

void HeadTracker::closePort()
{
    stopTimer();
    if (socket == nullptr)
        return;
    // The receiver's thread waits on the socket at most 100 ms at a time and ends when told; the socket
    // is shut only once that thread has ended, so the two never touch it at once.
    receiver.disconnect();
    socket->shutdown();
    socket.reset();
}

void HeadTracker::timerCallback()
{
    if (settings.mode == Mode::osc && socket == nullptr)
        openPort();
    else
        stopTimer();
}

void HeadTracker::oscMessageReceived(const juce::OSCMessage& message)
{
    takeMessage(message);
}

void HeadTracker::oscBundleReceived(const juce::OSCBundle& bundle)
{
    for (const auto& element : bundle)
    {
        if (element.isMessage())
            takeMessage(element.getMessage());
        else if (element.isBundle())
            oscBundleReceived(element.getBundle());
    }
}

void HeadTracker::takeMessage(const juce::OSCMessage& message)
{
    const auto content = tracker::readOrientationMessage(message);
    if (!content)
        return;

    const std::lock_guard<std::mutex> guard(orientationLock);
    if (!orientation.take(*content))
        return;
    output.publish(orientation.headOrientation());
    // Never 0, which stands for "nothing received".
    lastMessageTime = juce::jmax(juce::uint32(1), juce::Time::getMillisecondCounter());
}

} // namespace brisel
