#pragma once
// The head-tracking panel of the advanced layout: on/off, the UDP port, recentring, the three axis
// inversions, and a line with what the tracker is doing and the head's yaw, pitch and roll (or why
// nothing is tracked, such as a port in use). It paints its own plate, in the skin the configuration
// tree's "isDark" chooses. Settings are written into the tree (HeadTrackingSettings.h), which the
// processor's head tracker follows. Created by the editor's view factory; message thread only.

#include "shared/IHeadOrientationProvider.h"
#include "shared/IHeadTrackerController.h"
#include "tracking/HeadTrackingSettings.h"
#include "ui/kit/View.h"

namespace brisel
{

class HeadTrackingView : public blueprint::View, private juce::ValueTree::Listener, private juce::Timer
{
public:
    static constexpr int refreshHz = 15;

    /** All three must outlive the view; configTree is the processor's configuration tree. */
    HeadTrackingView(juce::ValueTree& configTree, IHeadTrackerController& tracker,
                     const IHeadOrientationProvider& orientation);
    ~HeadTrackingView() override;

    /** The line under the controls, as last refreshed. */
    juce::String getStatusText() const { return statusLine.getText(); }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { showSettings(); }
    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override { showSettings(); }
    void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override { showSettings(); }
    void valueTreeRedirected(juce::ValueTree&) override { showSettings(); }

    void showSettings();
    void applySkin(bool dark);
    void changeSettings(const std::function<void(HeadTrackingSettings&)>& edit);
    void takeTypedPort();
    juce::String describeStatus() const;

    juce::ValueTree& configTree;
    IHeadTrackerController& tracker;
    const IHeadOrientationProvider& orientation;

    juce::ToggleButton onSwitch{"On"};
    juce::Label portLabel{{}, "Port"};
    juce::TextEditor portEditor;
    juce::TextButton recenterButton{"Recenter"};
    juce::Label invertLabel{{}, "Invert"};
    juce::ToggleButton invertYaw{"Yaw"}, invertPitch{"Pitch"}, invertRoll{"Roll"};
    juce::Label statusLine;
    bool isDark = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HeadTrackingView)
};

} // namespace brisel
