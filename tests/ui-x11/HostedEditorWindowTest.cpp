// The editor of the built VST3 bundle opened in a real window, as a host opens it: its size in the
// simple and the advanced layout, light and dark, switched through a restored state, and a screenshot
// of each.
#include "plugin/ConfigStateProperties.h"
#include "plugin/PluginStateEnvelope.h"
#include "support/HostedPlugin.h"
#include "support/MessageLoop.h"
#include "support/x11/XDisplaySupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{
using namespace brisel;

constexpr int timeoutMs = 10000;

/** The host's state of the plug-in with the editor's flags changed. The plug-in's own blob travels
    base64-encoded in the host wrapper's "IComponent" element. */
juce::MemoryBlock stateWithFlags(juce::AudioPluginInstance& plugin, bool advanced, bool dark)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation(hostState);
    auto wrapper = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), int(hostState.getSize()));
    auto* component = wrapper != nullptr ? wrapper->getChildByName("IComponent") : nullptr;
    if (component == nullptr)
        throw std::runtime_error("the host state has no component state");

    juce::MemoryBlock pluginState;
    pluginState.fromBase64Encoding(component->getAllSubText());
    auto contents = PluginStateEnvelope::read(pluginState.getData(), int(pluginState.getSize()));
    if (!contents || !contents->configState)
        throw std::runtime_error("the component state is not a plug-in state envelope");

    contents->configState->setProperty(ConfigStateProperties::isAdvanced, advanced, nullptr);
    contents->configState->setProperty(ConfigStateProperties::isDark, dark, nullptr);
    PluginStateEnvelope::write(*contents->configState, contents->processorState.value_or(juce::ValueTree()),
                               pluginState);
    component->deleteAllTextElements();
    component->addTextElement(pluginState.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary(*wrapper, result);
    return result;
}

bool hasSize(const juce::Component& c, int width, int height)
{
    return c.getWidth() == width && c.getHeight() == height;
}

/** An image that shows the interface: not the flat black the host paints behind a plug-in view that
    has not drawn yet, nor any other flat fill, but outlines and text on a background. */
bool showsInterface(const juce::Image& shot)
{
    if (!shot.isValid())
        return false;
    std::map<juce::uint32, int> histogram;
    int samples = 0;
    for (int y = 0; y < shot.getHeight(); y += 2)
        for (int x = 0; x < shot.getWidth(); x += 2, ++samples)
            ++histogram[shot.getPixelAt(x, y).getARGB()];
    const auto background = std::max_element(histogram.begin(), histogram.end(),
                                             [](auto& a, auto& b) { return a.second < b.second; });
    const int drawn = samples - background->second;
    return background->first != juce::Colours::black.getARGB() && drawn > samples / 200;
}

/** Waits until the window shows the interface, then saves it to the build folder. */
juce::Image saveScreenshot(const juce::Component& window, const juce::String& fileName)
{
    juce::Image shot;
    vantortest::pumpMessagesUntil(
        [&]
        {
            shot = vantortest::captureScreenArea(window.getScreenBounds());
            return showsInterface(shot);
        },
        timeoutMs);

    const auto file = juce::File(VANTOR_TEST_OUTPUT_DIR).getChildFile(fileName);
    file.deleteFile();
    if (shot.isValid())
    {
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(shot, out);
    }
    return shot;
}
} // namespace

TEST(HostedEditorWindow, FollowsTheAdvancedModeOfARestoredState)
{
    ASSERT_TRUE(vantortest::hasDisplay()) << "needs an X display (the test is registered under xvfb-run)";

    auto plugin = vantortest::loadBuiltPlugin();
    std::unique_ptr<juce::AudioProcessorEditor> window(plugin->createEditorIfNeeded());
    ASSERT_NE(window, nullptr);
    window->setTopLeftPosition(0, 0);
    window->addToDesktop(0);
    window->setVisible(true);

    ASSERT_TRUE(vantortest::pumpMessagesUntil([&] { return hasSize(*window, 1030, 658); }, timeoutMs))
        << window->getWidth() << " x " << window->getHeight();

    // On a display larger than the advanced window it opens at 1407 x 853, the advanced aspect ratio.
    for (const bool dark : {false, true})
        for (const bool advanced : {false, true})
        {
            const auto state = stateWithFlags(*plugin, advanced, dark);
            plugin->setStateInformation(state.getData(), int(state.getSize()));
            const int width = advanced ? 1407 : 1030, height = advanced ? 853 : 658;
            EXPECT_TRUE(
                vantortest::pumpMessagesUntil([&] { return hasSize(*window, width, height); }, timeoutMs))
                << window->getWidth() << " x " << window->getHeight();
            // Let the skin and the views repaint before the capture.
            vantortest::pumpMessages(300);
            const auto name =
                juce::String("editor-") + (advanced ? "advanced" : "simple") + (dark ? "-dark" : "-light");
            EXPECT_TRUE(showsInterface(saveScreenshot(*window, name + ".png"))) << name;
        }

    const auto simple = stateWithFlags(*plugin, false, false);
    plugin->setStateInformation(simple.getData(), int(simple.getSize()));
    EXPECT_TRUE(vantortest::pumpMessagesUntil([&] { return hasSize(*window, 1030, 658); }, timeoutMs))
        << window->getWidth() << " x " << window->getHeight();

    // JUCE's X11 embedding posts calls to itself on the plug-in window's configure events and does
    // not cancel them when it is deleted: let them run while the window still exists.
    vantortest::pumpMessages(100);
    vantortest::flushMessageQueue();
    window.reset();
    vantortest::flushMessageQueue();
}
