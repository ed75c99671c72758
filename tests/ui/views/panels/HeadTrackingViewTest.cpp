// The head-tracking panel in the real editor, headless: the switch, the port field and the inversions
// write the settings the tracker follows; the status line says what the tracker does, with the head's
// angles, and plainly when the port is in use.
#include "ui/views/panels/HeadTrackingView.h"
#include "plugin/PluginProcessor.h"
#include "shared/ConfigStateProperties.h"
#include "support/MessageLoop.h"
#include "support/OscPackets.h"

#include <gtest/gtest.h>

namespace
{
using brisel::HeadTrackingSettings;
using Mode = HeadTrackingSettings::Mode;

// Searches the children only, never the root, depth-first: each child is tested before its own
// descendants, and the first match is returned, or nullptr.
template <typename ComponentType>
ComponentType* find(juce::Component& c, const std::function<bool(ComponentType&)>& matches)
{
    for (auto* child : c.getChildren())
    {
        if (auto* candidate = dynamic_cast<ComponentType*>(child);
            candidate != nullptr && matches(*candidate))
            return candidate;
        if (auto* found = find<ComponentType>(*child, matches))
            return found;
    }
    return nullptr;
}

class HeadTrackingPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The advanced flag is set before the editor is created, so the editor starts in its
        // advanced layout with the head-tracking panel in it.
        processor.getConfigState().setProperty(brisel::ConfigStateProperties::isAdvanced, true, nullptr);
        editor.reset(processor.createEditor());
        view = find<brisel::HeadTrackingView>(*editor, [](auto&) { return true; });
        ASSERT_NE(view, nullptr);
    }

    template <typename ComponentType>
    ComponentType& control(const juce::String& id)
    {
        // Controls are looked up by component ID; a missing ID throws with the ID in the message
        // instead of returning a null reference.
        auto* found = find<ComponentType>(*view, [&](auto& c) { return c.getComponentID() == id; });
        if (found == nullptr)
            throw std::runtime_error("no " + id.toStdString());
        return *found;
    }

    void typePort(const juce::String& text)
    {
        auto& field = control<juce::TextEditor>("headTrackingPort");
        // The text is set with a change notification and then committed with the return key, as a
        // user would do it.
        field.setText(text, true);
        field.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        vantortest::flushMessageQueue(); // the field hands the return key on asynchronously
    }

    // Reads the settings back from the config state, so the tests check what the tracker follows
    // rather than what the controls display.
    HeadTrackingSettings settings() { return HeadTrackingSettings::readFrom(processor.getConfigState()); }

    bool statusBecomes(const juce::String& text)
    {
        // Pumps messages for up to 3000 ms until the status equals the text; returns false on a
        // timeout, and the caller prints the last status.
        return vantortest::pumpMessagesUntil([&] { return view->getStatusText() == text; }, 3000);
    }

    brisel::VantorAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    brisel::HeadTrackingView* view = nullptr;
    // A free UDP port for each fixture, so a test neither collides with the default 8000 nor with
    // another program.
    const int port = vantortest::findFreeUdpPort();
};

TEST_F(HeadTrackingPanel, TheControlsWriteTheSettings)
{
    EXPECT_EQ(settings(), HeadTrackingSettings()) << "off on port 8000 before any click";

    // The port is typed before the switch goes on, so the tracker starts on the test's port.
    typePort(juce::String(port));
    control<juce::ToggleButton>("headTrackingOn").triggerClick();
    control<juce::ToggleButton>("headTrackingInvertPitch").triggerClick();
    vantortest::flushMessageQueue();
    auto expected = HeadTrackingSettings();
    expected.mode = Mode::osc;
    expected.port = port;
    expected.inversions.pitch = true;
    EXPECT_EQ(settings(), expected);

    // "0" and "65536" lie just outside 1 to 65535, and the empty string is no number; each is
    // refused, the stored port stays, and the field shows that port again.
    for (const auto* notAPort : {"0", "65536", ""})
    {
        typePort(notAPort);
        EXPECT_EQ(settings().port, port) << notAPort;
        EXPECT_EQ(control<juce::TextEditor>("headTrackingPort").getText(), juce::String(port)) << notAPort;
    }

    control<juce::ToggleButton>("headTrackingOn").triggerClick();
    vantortest::flushMessageQueue();
    EXPECT_EQ(settings().mode, Mode::off);
    // With tracking off the recentre button is disabled.
    EXPECT_FALSE(control<juce::TextButton>("headTrackingRecenter").isEnabled()) << "nothing to recentre";
}

TEST_F(HeadTrackingPanel, TheStatusLineSaysWhatTheTrackerDoes)
{
    // Every status check waits, because the status line is updated asynchronously.
    EXPECT_TRUE(statusBecomes("Off: the scene turns with the head")) << view->getStatusText();

    typePort(juce::String(port));
    control<juce::ToggleButton>("headTrackingOn").triggerClick();
    // The degree sign, given as its UTF-8 bytes.
    const auto degree = juce::String(juce::CharPointer_UTF8("\xc2\xb0"));
    EXPECT_TRUE(statusBecomes("Waiting for a tracker on UDP port " + juce::String(port) + "   yaw 0" +
                              degree + "   pitch 0" + degree + "   roll 0" + degree))
        << view->getStatusText();

    vantortest::OscPacketSender sender(port);
    vantortest::RepeatedMessage turn(sender, "/SceneRotator/ypr", {90.0f, -20.0f, 5.0f});
    EXPECT_TRUE(vantortest::pumpMessagesUntil(
        [&]
        {
            // The message is sent again on every poll, because one UDP packet may arrive before
            // the tracker listens, or be lost.
            turn();
            return view->getStatusText() == "Tracking on UDP port " + juce::String(port) + "   yaw 90" +
                                                degree + "   pitch -20" + degree + "   roll 5" + degree;
        },
        3000))
        << view->getStatusText();

    // Recentring makes the current orientation the new zero, so roll goes back to 0 while the
    // sender is no longer repeating.
    control<juce::TextButton>("headTrackingRecenter").triggerClick();
    EXPECT_TRUE(vantortest::pumpMessagesUntil(
        [&] { return view->getStatusText().endsWith("roll 0" + degree); }, 3000))
        << view->getStatusText();
}

TEST_F(HeadTrackingPanel, APortInUseIsSaidPlainly)
{
    // The test holds the port first, so the tracker's own bind must fail.
    juce::DatagramSocket holder(false);
    ASSERT_TRUE(holder.bindToPort(port));
    typePort(juce::String(port));
    control<juce::ToggleButton>("headTrackingOn").triggerClick();
    EXPECT_TRUE(statusBecomes("Port " + juce::String(port) + " is in use by another program: not tracking"))
        << view->getStatusText();
}

} // namespace
