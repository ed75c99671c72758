// Window sizes against the display: limits, the advanced size and the fit on a low display.
#include "plugin/EditorSizeManager.h"
#include "shared/ConfigStateProperties.h"

#include <gtest/gtest.h>

using namespace brisel;

namespace
{
// An editor constructed with a null processor, so the size manager is tested without hosting a
// plug-in.
struct Editor : juce::AudioProcessorEditor
{
    Editor() : juce::AudioProcessorEditor(nullptr) {}
};

// The size manager reads the advanced flag from this tree and follows later changes to it; the
// light theme is set only so the tree is complete.
juce::ValueTree makeConfig(bool advanced)
{
    juce::ValueTree tree(ConfigStateProperties::treeType);
    tree.setProperty(ConfigStateProperties::isAdvanced, advanced, nullptr);
    tree.setProperty(ConfigStateProperties::isDark, false, nullptr);
    return tree;
}
} // namespace

TEST(EditorSizeManager, SizesAndLimitsFollowTheDisplay)
{
    struct Case
    {
        juce::Rectangle<int> display;
        float scale;
        juce::Point<int> advancedSize;
        int maxHeight;
    };
    // The maximum height is always the display height less 15 (1080 gives 1065, 860 gives 845),
    // and the advanced width and height shrink together, e.g. 1385 by 840 on the low display; the
    // scaled 3840 by 2160 display expects exactly the 1920 by 1080 results.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, 1.0f, {1407, 853}, 1065},
        {{0, 0, 1920, 860}, 1.0f, {1385, 840}, 845},   // lower than 853 + 20: 20 pixels stay free
        {{0, 0, 1200, 1080}, 1.0f, {1200, 727}, 1065}, // narrower than 1407
        {{0, 0, 3840, 2160}, 2.0f, {1407, 853}, 1065}, // scaled display
    };
    for (const auto& c : cases)
    {
        Editor editor;
        auto config = makeConfig(false);
        // Every bounds query answers with the case's display area.
        EditorSizeManager sizes(editor, config,
                                [&](juce::Rectangle<int>) { return std::optional(c.display); });
        sizes.setScaleFactor(c.scale);
        sizes.setEditorSizeLimitToDisplay(editor.getScreenBounds());
        // The simple size is 1030 by 658 on every display in the cases, the low one included.
        EXPECT_EQ(editor.getWidth(), 1030);
        EXPECT_EQ(editor.getHeight(), 658);
        EXPECT_EQ(editor.getConstrainer()->getMaximumHeight(), c.maxHeight);
        EXPECT_EQ(editor.getConstrainer()->getMinimumWidth(), 631);
        EXPECT_DOUBLE_EQ(editor.getConstrainer()->getFixedAspectRatio(),
                         EditorSizeManager::simpleAspectRatio);

        // Changing the flag on the shared tree resizes the editor with no further call to the
        // manager.
        config.setProperty(ConfigStateProperties::isAdvanced, true, nullptr);
        EXPECT_EQ(editor.getWidth(), c.advancedSize.x) << c.display.toString();
        EXPECT_EQ(editor.getHeight(), c.advancedSize.y) << c.display.toString();
        EXPECT_LE(editor.getHeight(), editor.getConstrainer()->getMaximumHeight());
        EXPECT_EQ(editor.getConstrainer()->getMinimumWidth(), 861);
        EXPECT_DOUBLE_EQ(editor.getConstrainer()->getFixedAspectRatio(),
                         EditorSizeManager::advancedAspectRatio);
    }
}

TEST(EditorSizeManager, OpensAdvancedWhenTheFlagIsStored)
{
    Editor editor;
    auto config = makeConfig(true);
    // No call to setEditorSizeLimitToDisplay here: a stored flag alone opens the editor at the
    // advanced size.
    EditorSizeManager sizes(editor, config,
                            [](juce::Rectangle<int>)
                            { return std::optional(juce::Rectangle<int>(0, 0, 2560, 1440)); });
    EXPECT_EQ(editor.getWidth(), 1407);
    EXPECT_EQ(editor.getHeight(), 853);
    config.setProperty(ConfigStateProperties::isAdvanced, false, nullptr);
    EXPECT_EQ(editor.getWidth(), 1030);
    EXPECT_EQ(editor.getHeight(), 658);
}
