/*
 * Sizes the editor for the simple or advanced layout and bounds it by the display's user area
 * divided by the editor's scale factor. The constructor starts at the simple size and widens at
 * once when the config tree already says advanced. It then listens to the tree and reapplies the
 * mode when isAdvanced changes or the tree is replaced. sizedForAdvanced records which layout the
 * current size was made for, so the width is converted between layouts only on a real change of
 * mode.
 */
#include "plugin/EditorSizeManager.h"

#include "shared/ConfigStateProperties.h"

#include <cmath>

namespace brisel
{

namespace
{
constexpr int maxHeightMargin = 15;
constexpr int advancedHeightMargin = 20;
// Without a display (headless) nothing limits the window.
constexpr int unlimited = 16384;
const auto simpleMinimum = juce::Point<int>(631, 403);
const auto advancedMinimum = juce::Point<int>(861, 524);
const auto advancedRatio = static_cast<float>(EditorSizeManager::advancedAspectRatio);
const auto simpleRatio = static_cast<float>(EditorSizeManager::simpleAspectRatio);
} // namespace

EditorSizeManager::EditorSizeManager(juce::AudioProcessorEditor& editorIn, juce::ValueTree& configStateIn,
                                     UserAreaLookup lookup)
    : editor(editorIn), configState(configStateIn), userAreaLookup(std::move(lookup))
{
    editor.setResizable(true, true);
    editor.setSize(simpleWidth, simpleHeight);
    setEditorSizeLimitToDisplay(editor.getScreenBounds());
    configState.addListener(this);
    if (isAdvanced())
    {
        sizedForAdvanced = true;
        setSizeOfAdvancedMode();
    }
}

EditorSizeManager::~EditorSizeManager()
{
    configState.removeListener(this);
}

std::optional<juce::Rectangle<int>> EditorSizeManager::desktopUserArea(juce::Rectangle<int> rect)
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(rect, false))
        return display->userArea;
    return std::nullopt;
}

bool EditorSizeManager::isAdvanced() const
{
    return static_cast<bool>(configState.getProperty(ConfigStateProperties::isAdvanced, false));
}

juce::Rectangle<int> EditorSizeManager::getScaledUserArea(juce::Rectangle<int> rect) const
{
    const auto area = userAreaLookup(rect);
    if (!area)
        return {0, 0, unlimited, unlimited};
    // For example, a 1920 × 1080 user area at scale 1.5 gives 1280 × 720, the space available in
    // the editor's unscaled units.
    return (area->toFloat() / scaleFactor).getSmallestIntegerContainer();
}

void EditorSizeManager::setAspectRatio()
{
    if (auto* constrainer = editor.getConstrainer())
        constrainer->setFixedAspectRatio(isAdvanced() ? advancedAspectRatio : simpleAspectRatio);
}

void EditorSizeManager::setEditorSizeLimitToDisplay(juce::Rectangle<int> rect)
{
    const auto area = getScaledUserArea(rect);
    const int width = area.getWidth();
    // jmin keeps the height at zero rather than negative on a display less than 15 pixels tall.
    const int height = area.getHeight() - juce::jmin(area.getHeight(), maxHeightMargin);
    const auto minimum = isAdvanced() ? advancedMinimum : simpleMinimum;
    // Each minimum is capped by the display, so the minimum never exceeds the maximum on a small
    // screen.
    editor.setResizeLimits(juce::jmin(width, minimum.x), juce::jmin(height, minimum.y), width, height);
    setAspectRatio();
}

void EditorSizeManager::setSizeOfAdvancedMode()
{
    const auto area = getScaledUserArea(editor.getScreenBounds());
    const int displayWidth = area.getWidth();
    const int displayHeight = area.getHeight();

    // The current width is scaled up and the height follows the advanced ratio: 1030 wide becomes
    // about 1407, and 1407 / 1.649… gives about 853 high.
    const int target = static_cast<int>(std::ceil(static_cast<float>(editor.getWidth()) * advancedFactor));
    int width = target;
    int height = static_cast<int>(std::ceil(static_cast<float>(target) / advancedRatio));
    if (displayWidth < target)
    {
        width = displayWidth;
        height = static_cast<int>(std::floor(static_cast<float>(displayWidth) / advancedRatio));
    }

    // Limits and ratio are set for the advanced mode before setSize, so the new size is checked
    // against them and not against the simple limits.
    setEditorSizeLimitToDisplay(editor.getScreenBounds());

    // Keep 20 pixels of the display's height free, which also stays inside the 15-pixel limit above.
    if (displayHeight - advancedHeightMargin < height)
    {
        // The window is as tall as fits, and its width follows the ratio, rounded down so it stays
        // inside the limits.
        const int fittedHeight = displayHeight - advancedHeightMargin;
        editor.setSize(static_cast<int>(std::floor(static_cast<float>(fittedHeight) * advancedRatio)),
                       fittedHeight);
    }
    else
        editor.setSize(width, height);
}

void EditorSizeManager::applyMode()
{
    setAspectRatio();
    // A replaced tree may keep the mode: converting the size again would shrink or grow the window.
    if (isAdvanced() == sizedForAdvanced)
    {
        // The mode is unchanged, so only the limits are refreshed and the current size is kept.
        setEditorSizeLimitToDisplay(editor.getScreenBounds());
        return;
    }
    sizedForAdvanced = isAdvanced();
    if (sizedForAdvanced)
    {
        setSizeOfAdvancedMode();
        return;
    }
    // The inverse of the advanced widening: about 1407 / 1.366… gives 1030 wide, and 1030 / 1.565…
    // gives 658 high, both truncated.
    const float width = static_cast<float>(editor.getWidth()) / advancedFactor;
    setEditorSizeLimitToDisplay(editor.getScreenBounds());
    editor.setSize(static_cast<int>(width), static_cast<int>(width / simpleRatio));
}

void EditorSizeManager::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // Only the isAdvanced flag of this editor's own tree changes the size. Other flags, such as
    // isDark, are ignored.
    if (tree == configState && property == ConfigStateProperties::isAdvanced)
        applyMode();
}

void EditorSizeManager::valueTreeRedirected(juce::ValueTree& tree)
{
    // A replaced tree may carry a different mode, so it goes through the same check as a changed
    // flag.
    if (tree == configState)
        applyMode();
}

} // namespace brisel
