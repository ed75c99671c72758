// The "Responses…" button and its line in the real editor, headless: shown for headphones only, naming
// the set in use, saying when a file is refused (the set stays) and which stored file is missing.
#include "ui/views/panels/HeadResponsesView.h"
#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "plugin/PluginStateEnvelope.h"
#include "shared/ParameterIds.h"
#include "support/MessageLoop.h"
#include "support/SofaTestFile.h"

#include <gtest/gtest.h>

using namespace brisel;

namespace
{
// Depth-first search that checks the root first, then each child subtree in order; returns the
// first HeadResponsesView found, or nullptr when the tree holds none.
HeadResponsesView* findView(juce::Component& c)
{
    if (auto* view = dynamic_cast<HeadResponsesView*>(&c))
        return view;
    for (auto* child : c.getChildren())
        if (auto* found = findView(*child))
            return found;
    return nullptr;
}

struct HeadResponsesViewTest : ::testing::Test
{
    // Members are built in declaration order: the processor, then the editor it creates, then the
    // view search over that editor, so this order must be kept.
    VantorAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor{processor.createEditor()};
    HeadResponsesView* view = findView(*editor);
    const juce::File folder{juce::File::getSpecialLocation(juce::File::tempDirectory)
                                .getNonexistentChildFile("vantor-responses-view", "")};

    void SetUp() override
    {
        // The ASSERT ends the test here when no view was found, before any later use of the view
        // pointer.
        ASSERT_NE(view, nullptr);
        folder.createDirectory();
    }
    void TearDown() override
    {
        // The editor is destroyed before the folder is deleted and before the processor member,
        // which outlives it.
        editor.reset();
        folder.deleteRecursively();
    }

    void setOutput(const char* label)
    {
        // Starts from the first parameter and switches to the one whose ID is the output channel
        // config; if no ID matches, the first parameter is the one that gets set.
        auto* parameter = processor.getParameters()[0];
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::AudioProcessorParameterWithID*>(p);
                ranged != nullptr && ranged->paramID == ParameterIds::outputChannelConfig)
                parameter = p;
        // The label goes through the parameter's own text mapping, so it must match one of its
        // choice names exactly.
        parameter->setValueNotifyingHost(parameter->getValueForText(label));
        vantortest::flushMessageQueue();
    }

    juce::String status() const { return view->getStatus().getText(); }

    // finishLoading is called straight after load, so the status is read only once the load has
    // either succeeded or been refused; the flush then delivers the view's update.
    void loadAndWait(const juce::File& file)
    {
        processor.getPersonalResponses().load(file);
        processor.getPersonalResponses().finishLoading();
        vantortest::flushMessageQueue();
    }
};

TEST_F(HeadResponsesViewTest, ShowsTheButtonForHeadphonesOnly)
{
    setOutput("Binaural(HPL)");
    EXPECT_TRUE(view->getButton().isVisible());
    // The label ends in a single ellipsis character, written as UTF-8 bytes, not three dots.
    EXPECT_EQ(view->getButton().getButtonText(), juce::String::fromUTF8("Responses\xe2\x80\xa6"));
    // "Built-in" is what the line shows while no personal set is loaded.
    EXPECT_EQ(status(), "Built-in");
    setOutput("Stereo");
    EXPECT_FALSE(view->getButton().isVisible());
    // Stereo output hides both the button and its status line, and the binaural HRTF output shows
    // them again.
    EXPECT_FALSE(view->getStatus().isVisible());
    setOutput("Binaural(HRTF)");
    EXPECT_TRUE(view->getButton().isVisible());
    EXPECT_TRUE(view->getStatus().isVisible());
}

TEST_F(HeadResponsesViewTest, NamesTheLoadedSetAndKeepsItWhenAFileIsRefused)
{
    setOutput("Binaural(HPL)");
    const auto good = folder.getChildFile("my head.sofa");
    vantortest::SofaTestFile{}.write(good.getFullPathName().toStdString());
    loadAndWait(good);
    // The loaded set is named by its file name without the extension: "my head.sofa" shows as "my
    // head".
    EXPECT_EQ(status(), "my head");

    const auto bad = folder.getChildFile("notes.sofa");
    bad.replaceWithText("not a set");
    loadAndWait(bad);
    // Only the start of the message is checked; the refused file is named with its extension, and
    // the set loaded before it stays in place.
    EXPECT_TRUE(status().startsWith("notes.sofa not loaded: This is not a SOFA file")) << status();
    ASSERT_NE(processor.getPersonalResponses().getSet(), nullptr);
    EXPECT_EQ(processor.getPersonalResponses().getSet()->getFile(), good);

    // Choosing the built-in item drops the loaded set and removes the PersonalResponses child from
    // the config state.
    view->menuItemChosen(HeadResponsesView::builtInItemId);
    vantortest::flushMessageQueue();
    EXPECT_EQ(status(), "Built-in");
    EXPECT_FALSE(processor.getConfigState().getChildWithName("PersonalResponses").isValid());
}

TEST_F(HeadResponsesViewTest, SaysWhichStoredFileIsMissing)
{
    setOutput("Binaural(HPL)");
    juce::ValueTree restored("ConfigState");
    restored.setProperty("isAdvanced", false, nullptr);
    restored.setProperty("isDark", false, nullptr);
    juce::ValueTree stored("PersonalResponses");
    stored.setProperty("path", "/nonexistent/heads/mine.sofa", nullptr);
    stored.setProperty("sha256", juce::String::repeatedString("0", 64), nullptr);
    restored.appendChild(stored, nullptr);
    // Assigning a whole tree stands in for a restored state; finishLoading then settles the
    // attempt to load the stored path before the status is read.
    processor.getConfigState() = restored;
    processor.getPersonalResponses().finishLoading();
    vantortest::flushMessageQueue();

    // A missing file falls back to the built-in responses, yet the stored path stays in the config
    // state so the entry is kept.
    EXPECT_EQ(status(), "Missing: /nonexistent/heads/mine.sofa (built-in responses in use)");
    EXPECT_EQ(processor.getPersonalResponses().getSet(), nullptr);
    EXPECT_EQ(processor.getConfigState().getChildWithName("PersonalResponses")["path"].toString(),
              "/nonexistent/heads/mine.sofa");
}

} // namespace
