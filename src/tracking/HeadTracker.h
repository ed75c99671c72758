#pragma once

// Follows a head tracker over OSC and publishes the head orientation for the headphone outputs. It
// applies the settings of the configuration tree (HeadTrackingSettings.h) whenever they change or the
// tree is replaced by a restored state: opens the UDP port (on every network interface, never shared
// with another program or instance), holds a fixed orientation, or switches the orientation off.
// Owned by the processor. Created, changed and destroyed on the message thread; the OSC receiver's own
// thread reads the messages and publishes each orientation at once, without waiting for the message
// thread. The audio thread only reads the published word (SharedHeadOrientation.h).

#include "shared/IHeadTrackerController.h"
#include "shared/threading/SharedHeadOrientation.h"
#include "tracking/HeadTrackingSettings.h"

#include <juce_osc/juce_osc.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace brisel
{

class HeadTracker : public IHeadTrackerController,
                    private juce::ValueTree::Listener,
                    private juce::OSCReceiver::Listener<juce::OSCReceiver::RealtimeCallback>,
                    private juce::Timer
{
public:
    /** Both must outlive the tracker; the tree is the processor's configuration tree. */
    HeadTracker(juce::ValueTree& configState, SharedHeadOrientation& output);
    ~HeadTracker() override;

    Status getStatus() const override;
    void recenter() override;

private:
    void applySettings();
    void openPort();
    void closePort();
    void takeMessage(const juce::OSCMessage& message);

    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { applySettings(); }
    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override { applySettings(); }
    void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override { applySettings(); }
    void valueTreeRedirected(juce::ValueTree&) override { applySettings(); }

    void oscMessageReceived(const juce::OSCMessage& message) override;
    void oscBundleReceived(const juce::OSCBundle& bundle) override;

    void timerCallback() override;

    juce::ValueTree& configState;
    SharedHeadOrientation& output;
    HeadTrackingSettings settings; // applied; message thread

    // The port, while it is open; message thread.
    std::unique_ptr<juce::DatagramSocket> socket;
    juce::OSCReceiver receiver{"Vantor head tracking"};
    bool portInUse = false;

    // Shared by the receiver's thread and the message thread: what the tracker sent, and who publishes.
    std::mutex orientationLock;
    tracker::TrackedOrientation orientation;
    std::atomic<juce::uint32> lastMessageTime{0}; // juce::Time::getMillisecondCounter(); 0: none yet

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HeadTracker)
};

} // namespace brisel
