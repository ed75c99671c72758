// The mode switches clicked in a real editor window: JUCE's own mouse dispatch from the window's peer
// reaches each switch, flips its flag, and the script hears one "CONFIG_STATE_CHANGE" per click.
#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "shared/ConfigStateProperties.h"
#include "support/MessageLoop.h"
#include "support/x11/XDisplaySupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace brisel;

// Depth-first search by component name. Each child is checked before its own subtree, so the first
// match in that order wins. The component passed in is never tested itself, and nullptr comes back
// when no descendant matches.
juce::Component* findByName(juce::Component& c, const juce::String& name)
{
    for (auto* child : c.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (auto* found = findByName(*child, name))
            return found;
    }
    return nullptr;
}

// Sends a left-button press and, 20 ms later, a release at a point in the peer's coordinates, so
// JUCE's own mouse dispatch turns them into a click. Pumping afterwards lets the messages the
// click queued run before the caller reads any state.
void clickAt(juce::ComponentPeer& peer, juce::Point<float> position)
{
    const auto type = juce::MouseInputSource::InputSourceType::mouse;
    const auto time = juce::Time::currentTimeMillis();
    peer.handleMouseEvent(type, position, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, time);
    peer.handleMouseEvent(type, position, juce::ModifierKeys(), 1.0f, 0.0f, time + 20);
    vantortest::pumpMessages(50);
}

struct SwitchCase
{
    const char* type;
    // A pointer to the property identifier that the switch toggles in the processor's config
    // state.
    const juce::Identifier* flag;
    bool advanced; // the dark switch only exists in the advanced layout
};
} // namespace

TEST(EditorSwitchClicks, TwoClicksFlipTheFlagTwiceAndSendTwoEvents)
{
    ASSERT_TRUE(vantortest::hasDisplay());
    const SwitchCase cases[] = {{"AdvancedModeSwitch", &ConfigStateProperties::isAdvanced, false},
                                {"DarkModeSwitch", &ConfigStateProperties::isDark, true}};
    for (const auto& c : cases)
    {
        VantorAudioProcessor processor;
        // The layout is chosen before the editor is created, since the dark switch is only built
        // in the advanced layout.
        processor.getConfigState().setProperty(ConfigStateProperties::isAdvanced, c.advanced, nullptr);
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
        auto& root = dynamic_cast<VantorAudioProcessorEditor&>(*editor).getScriptRoot();
        editor->setTopLeftPosition(0, 0);
        // The editor gets a peer only once it is on the desktop, and the clicks are fed through
        // that peer.
        editor->addToDesktop(0);
        editor->setVisible(true);
        vantortest::pumpMessages(200);
        ASSERT_NE(editor->getPeer(), nullptr);

        // Wraps the script's dispatchEvent so each event is recorded as its arguments joined by
        // ':' and is still delivered to the original handler.
        root.getEngine().evaluate("var events = []; var deliver = __BlueprintNative__.dispatchEvent;"
                                  "__BlueprintNative__.dispatchEvent = function () {"
                                  "  var args = Array.prototype.slice.call(arguments);"
                                  "  events.push(args.join(':'));"
                                  "  return deliver.apply(this, args); };");
        const bool before = processor.getConfigState()[*c.flag];
        for (int click = 0; click < 2; ++click)
        {
            // Looked up afresh for each click, so the second click goes to whichever view holds
            // that name after the first.
            auto* view = findByName(root, c.type);
            ASSERT_NE(view, nullptr) << c.type;
            clickAt(*editor->getPeer(),
                    editor->getLocalArea(view, view->getLocalBounds()).getCentre().toFloat());
            // The first click flips the flag and the second restores it.
            EXPECT_EQ(bool(processor.getConfigState()[*c.flag]), click == 0 ? !before : before) << c.type;
        }
        const auto name = c.flag->toString();
        // With the flag false beforehand, the log reads "CONFIG_STATE_CHANGE:<flag>:true
        // CONFIG_STATE_CHANGE:<flag>:false", with exactly one event per click.
        EXPECT_EQ(root.getEngine().evaluate("events.join(' ')").toString(),
                  "CONFIG_STATE_CHANGE:" + name + ":" + (before ? "false" : "true") +
                      " CONFIG_STATE_CHANGE:" + name + ":" + (before ? "true" : "false"))
            << c.type;

        // The queue is flushed both before and after deletion, so messages queued for the window
        // are handled while the editor still exists.
        editor->removeFromDesktop();
        vantortest::flushMessageQueue();
        editor.reset();
        vantortest::flushMessageQueue();
    }
}
