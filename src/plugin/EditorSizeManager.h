#pragma once

// Keeps the editor's size, size limits and aspect ratio in line with the simple or advanced layout and
// with the display it is on. Owned by the editor; message thread only.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

namespace brisel
{

class EditorSizeManager : private juce::ValueTree::Listener
{
public:
    /** The user area (unscaled) of the display holding a screen rectangle; none when there is no display. */
    using UserAreaLookup = std::function<std::optional<juce::Rectangle<int>>(juce::Rectangle<int>)>;

    static constexpr int simpleWidth = 1030;
    static constexpr int simpleHeight = 658;
    static constexpr double simpleAspectRatio = 1.5653495788574219;
    static constexpr double advancedAspectRatio = 1.6494724750518799;
    static constexpr float advancedWidthFactor = 1.3660194f;

    /** Makes the editor resizable at 1030 x 658, or at the advanced size when configState says so. */
    EditorSizeManager(juce::AudioProcessorEditor& editor, juce::ValueTree& configState,
                      UserAreaLookup userAreaLookup = desktopUserArea);
    ~EditorSizeManager() override;

    void setScaleFactor(float newScaleFactor) noexcept { scaleFactor = newScaleFactor; }
    float getScaleFactor() const noexcept { return scaleFactor; }

    /** Limits the editor to the display that holds rect, keeping 15 pixels of its height free. */
    void setEditorSizeLimitToDisplay(juce::Rectangle<int> rect);

    /** Widens the editor to the advanced layout, within the display. */
    void setSizeOfAdvancedMode();

    static std::optional<juce::Rectangle<int>> desktopUserArea(juce::Rectangle<int> rect);

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected(juce::ValueTree& tree) override;

    bool isAdvanced() const;
    void applyMode();
    void setAspectRatio();
    /** The display's user area divided by the scale factor, rounded outwards. */
    juce::Rectangle<int> getScaledUserArea(juce::Rectangle<int> rect) const;

    juce::AudioProcessorEditor& editor;
    juce::ValueTree& configState;
    float scaleFactor = 1.0f;
    const float advancedFactor = advancedWidthFactor;
    const UserAreaLookup userAreaLookup;
    bool sizedForAdvanced = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditorSizeManager)
};

} // namespace brisel
