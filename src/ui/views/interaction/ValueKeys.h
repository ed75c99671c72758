#pragma once
// What a key does to the value of the focused value widget: Up and Right raise it by one step, Down
// and Left lower it, Page Up and Page Down move ten steps, Home and End go to the ends of its range;
// with shift a step is ten times finer, as a shift-drag is. Pure; any thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace brisel::valuekeys
{

/** The value a key leads to from `value`; `step` is one key step and `range` the value's range, both
    in the value's own units. Empty for a key that does not move values. Steps are not limited to
    the range: the widget's setter limits or wraps them as it does dragged values. */
std::optional<float> valueAfterKey(const juce::KeyPress& key, float value, float step,
                                   juce::Range<float> range);

/** Return (and the keypad's Enter): the key that starts typing or presses a switch. */
bool isEnterKey(const juce::KeyPress& key);

/** Return, Enter or the space bar: the keys that press a switch or a button. */
bool isPressKey(const juce::KeyPress& key);

} // namespace brisel::valuekeys
