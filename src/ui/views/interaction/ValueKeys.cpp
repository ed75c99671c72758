/*
 * Maps key presses to a new value or to a press for value widgets. valueAfterKey first rejects
 * modifier combinations, then handles Home and End, then scales the signed step count from
 * stepsFor by the shift fraction. The Enter and press tests compare only key codes and modifiers.
 */
#include "ui/views/interaction/ValueKeys.h"

namespace brisel::valuekeys
{

namespace
{
constexpr float pageSteps = 10.0f;
constexpr float shiftFraction = 0.1f;

// Signed step count for the arrow and page keys; it is empty for any other key, and valueAfterKey
// passes that on as empty.
std::optional<float> stepsFor(int keyCode)
{
    if (keyCode == juce::KeyPress::upKey || keyCode == juce::KeyPress::rightKey)
        return 1.0f;
    if (keyCode == juce::KeyPress::downKey || keyCode == juce::KeyPress::leftKey)
        return -1.0f;
    if (keyCode == juce::KeyPress::pageUpKey)
        return pageSteps;
    if (keyCode == juce::KeyPress::pageDownKey)
        return -pageSteps;
    return std::nullopt;
}
} // namespace

std::optional<float> valueAfterKey(const juce::KeyPress& key, float value, float step,
                                   juce::Range<float> range)
{
    const auto mods = key.getModifiers();
    // Command and Alt combinations belong to the host and the system.
    if (mods.isCommandDown() || mods.isAltDown() || mods.isCtrlDown())
        return std::nullopt;

    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::homeKey)
        return range.getStart();
    if (code == juce::KeyPress::endKey)
        return range.getEnd();
    const auto steps = stepsFor(code);
    if (!steps)
        return std::nullopt;
    // Example: value 10, step 1, shift with Page Up gives 10 + 10 × 1 × 0.1 = 11; Down alone gives
    // 9.
    return value + *steps * step * (mods.isShiftDown() ? shiftFraction : 1.0f);
}

bool isEnterKey(const juce::KeyPress& key)
{
    return key.getKeyCode() == juce::KeyPress::returnKey && !key.getModifiers().isAnyModifierKeyDown();
}

bool isPressKey(const juce::KeyPress& key)
{
    return isEnterKey(key) || key == juce::KeyPress(juce::KeyPress::spaceKey);
}

} // namespace brisel::valuekeys
