#pragma once
// Tab order of the editor's controls: every visible, enabled component inside the container that wants
// keyboard focus, in reading order: each container's children row by row from the top, left to right
// within a row (a child whose top lies above the middle of the row's first child joins that row),
// nested containers in place. A control's own children (a label's text editor) count as the control.
// No control is the default: a click on anything that is not a control focuses the container itself.
// Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace brisel
{

class ReadingOrderTraverser : public juce::ComponentTraverser
{
public:
    /** The container must outlive the traverser. */
    explicit ReadingOrderTraverser(juce::Component& containerToWalk) : container(containerToWalk) {}

    juce::Component* getDefaultComponent(juce::Component*) override { return nullptr; }
    juce::Component* getNextComponent(juce::Component* current) override;
    juce::Component* getPreviousComponent(juce::Component* current) override;
    std::vector<juce::Component*> getAllComponents(juce::Component* parent) override;

private:
    /** The neighbour at `offset` (+1 or -1) of the control that is or holds `current`. */
    juce::Component* neighbour(juce::Component* current, int offset);

    juce::Component& container;
};

} // namespace brisel
