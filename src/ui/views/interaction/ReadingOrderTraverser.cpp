/*
 * Builds the tab order by sorting each container's visible, enabled children into rows and
 * columns, collecting those that want keyboard focus and descending into the others. Next and
 * previous rebuild the whole list on every call and find the current component's place in it, so
 * layout changes apply at once.
 */
#include "ui/views/interaction/ReadingOrderTraverser.h"

#include <algorithm>

namespace brisel
{

namespace
{
/** The children in reading order: rows from the top, left to right within a row. */
std::vector<juce::Component*> inReadingOrder(const juce::Component& parent)
{
    std::vector<juce::Component*> byTop;
    for (auto* child : parent.getChildren())
        if (child->isVisible() && child->isEnabled())
            byTop.push_back(child);
    std::stable_sort(byTop.begin(), byTop.end(),
                     [](const juce::Component* a, const juce::Component* b)
                     { return a->getY() < b->getY(); });

    std::vector<juce::Component*> ordered;
    for (auto rowStart = byTop.begin(); rowStart != byTop.end();)
    {
        // A row ends at the first child whose top is at or below its first child's centre: a first
        // child at y 10, height 20, has centre 20, so a child at y 15 joins and one at y 20 starts
        // the next row.
        const auto rowMiddle = (*rowStart)->getBounds().getCentreY();
        const auto rowEnd = std::find_if(rowStart, byTop.end(),
                                         [&](const juce::Component* c) { return c->getY() >= rowMiddle; });
        // A zero-height first child has its centre at its own top and would end its row at once;
        // taking it alone keeps the loop moving.
        const auto end = rowEnd == rowStart ? std::next(rowStart) : rowEnd;
        std::vector<juce::Component*> row(rowStart, end);
        std::stable_sort(row.begin(), row.end(),
                         [](const juce::Component* a, const juce::Component* b)
                         { return a->getX() < b->getX(); });
        ordered.insert(ordered.end(), row.begin(), row.end());
        rowStart = end;
    }
    return ordered;
}

void collectControls(const juce::Component& parent, std::vector<juce::Component*>& controls)
{
    for (auto* child : inReadingOrder(parent))
    {
        // A control is taken whole, its children unsearched; a non-control that is a focus
        // container is skipped with everything inside it.
        if (child->getWantsKeyboardFocus())
            controls.push_back(child);
        else if (!child->isKeyboardFocusContainer())
            collectControls(*child, controls);
    }
}
} // namespace

std::vector<juce::Component*> ReadingOrderTraverser::getAllComponents(juce::Component* parent)
{
    std::vector<juce::Component*> controls;
    if (parent != nullptr)
        collectControls(*parent, controls);
    return controls;
}

juce::Component* ReadingOrderTraverser::neighbour(juce::Component* current, int offset)
{
    const auto controls = getAllComponents(&container);
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [current](juce::Component* control)
                                    { return control == current || control->isParentOf(current); });
    if (found == controls.end())
        return nullptr;
    const auto index = std::distance(controls.begin(), found) + offset;
    // There is no wrap-around: past either end, or when current lies outside every control, the
    // result is null.
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(controls.size()))
        return nullptr;
    return controls[static_cast<size_t>(index)];
}

juce::Component* ReadingOrderTraverser::getNextComponent(juce::Component* current)
{
    return neighbour(current, 1);
}

juce::Component* ReadingOrderTraverser::getPreviousComponent(juce::Component* current)
{
    return neighbour(current, -1);
}

} // namespace brisel
