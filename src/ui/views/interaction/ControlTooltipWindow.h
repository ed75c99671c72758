#pragma once
// The editor's tooltips: the tip of the component under the mouse or, when it has none (the image or
// label inside a control), of the nearest control above it that has one. Tips show on hover alone:
// JUCE on Linux would wait until one of the process's own windows had held the keyboard focus, which a
// plug-in's window inside a host seldom has. None while a mouse button is down. Owned by the editor,
// inside its window; message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace brisel
{

class ControlTooltipWindow : public juce::TooltipWindow
{
public:
    /** parent: the editor, which the tip stays inside. */
    explicit ControlTooltipWindow(juce::Component& parent) : juce::TooltipWindow(&parent) {}

    juce::String getTipFor(juce::Component& component) override;
};

} // namespace brisel
