// The views bound to no parameter, on their own: the skin the flags choose, the mode switches' flags,
// the about text, and the help button's page.
#include "shared/ConfigStateProperties.h"
#include "shared/EmbeddedImage.h"
#include "ui/views/panels/AboutTextView.h"
#include "ui/views/panels/BackgroundImageView.h"
#include "ui/views/widgets/HelpButton.h"
#include "ui/views/widgets/QuickStartPage.h"

#include <gtest/gtest.h>

using namespace brisel;

// Each case builds a fresh config tree, so a flag set in one case never carries into the next.
TEST(BackgroundImageView, DrawsTheSkinTheFlagsChoose)
{
    // A flag is held as a var so that a void value can mean "property not set": the first case
    // checks the skin chosen when neither flag is present at all.
    struct Case
    {
        juce::var dark, advanced;
        const char* skin;
        int width, height;
    };
    // The basic skins are expected at 2944 by 1880 and the advanced skins at 4020 by 2438; the
    // size checks run beside the image comparison, so a failure names the dimension that differs.
    const Case cases[] = {{{}, {}, "SkinLight.png", 2944, 1880},
                          {false, true, "SkinLightAdvanced.png", 4020, 2438},
                          {true, false, "SkinDark.png", 2944, 1880},
                          {true, true, "SkinDarkAdvanced.png", 4020, 2438}};
    for (const auto& c : cases)
    {
        juce::ValueTree config(ConfigStateProperties::treeType);
        if (!c.dark.isVoid())
            config.setProperty(ConfigStateProperties::isDark, c.dark, nullptr);
        if (!c.advanced.isVoid())
            config.setProperty(ConfigStateProperties::isAdvanced, c.advanced, nullptr);
        // The view is built after the flags are written, so these cases test the skin it picks at
        // construction.
        BackgroundImageView view(config);
        const auto& skin = view.getCurrentSkin();
        EXPECT_TRUE(skin == loadEmbeddedImage(c.skin)) << c.skin;
        EXPECT_EQ(skin.getWidth(), c.width) << c.skin;
        EXPECT_EQ(skin.getHeight(), c.height) << c.skin;
    }
}

TEST(BackgroundImageView, FollowsAFlagChange)
{
    juce::ValueTree config(ConfigStateProperties::treeType);
    // Here the view is built on an empty tree and the flag changes afterwards; the check follows
    // setProperty with no message pump, so the view must switch skins as soon as the tree notifies
    // it.
    BackgroundImageView view(config);
    config.setProperty(ConfigStateProperties::isDark, true, nullptr);
    EXPECT_TRUE(view.getCurrentSkin() == loadEmbeddedImage("SkinDark.png"));
}

TEST(AboutTextView, ShowsTheScriptsTextAndSize)
{
    AboutTextView view;
    view.setBounds(0, 0, 200, 100);
    // Both properties arrive as strings; the font size "16" must become an editor font height of
    // 16.
    view.setProperty("text", "Brisel Vantor");
    view.setProperty("font-size", "16");
    juce::Image image(juce::Image::ARGB, 200, 100, true);
    juce::Graphics g(image);
    // One paint runs before the checks, so the text, font and editor bounds may be applied either
    // by setProperty or during paint.
    view.paint(g);

    const auto& editor = view.getTextEditor();
    EXPECT_EQ(editor.getText(), "Brisel Vantor");
    EXPECT_FLOAT_EQ(editor.getFont().getHeight(), 16.0f);
    EXPECT_TRUE(editor.isReadOnly());
    EXPECT_TRUE(editor.isMultiLine());
    EXPECT_EQ(editor.getBounds(), view.getLocalBounds());
}

TEST(HelpButton, APressOnTheIconOpensTheQuickStartPage)
{
    juce::Array<juce::URL> opened;
    // The callback stands in for opening a page, so the test records every URL the button would
    // open.
    HelpButton button([&](const juce::URL& page) { opened.add(page); });
    button.setBounds(0, 0, 40, 40);

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // Builds a left press at (0,0) with the target as both event component and originator, so the
    // button can tell which of its children was hit.
    auto pressOn = [&](juce::Component& target)
    {
        button.mouseDown(juce::MouseEvent(source, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                                          {}, now, 1, false));
    };
    // A press on the button outside its icon opens nothing; only a press on the image component
    // does.
    pressOn(button);
    EXPECT_TRUE(opened.isEmpty());
    pressOn(button.getImageComponent());
    ASSERT_EQ(opened.size(), 1);
    // Only the file name of the URL's local file is compared, not the folder it was found in.
    EXPECT_EQ(opened[0].getLocalFile().getFileName(), quickStartFileName);
}

TEST(QuickStartPage, AMissingPageOpensNothing)
{
    // Returns at once and starts no program: the test binary ships no page.
    EXPECT_FALSE(findQuickStartPage().existsAsFile());
    // With no page present, the call must return without throwing or blocking.
    openInDefaultBrowser(juce::URL(findQuickStartPage()));
}
