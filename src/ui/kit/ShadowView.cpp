/*
 * Mirrors the view tree with non-owning child pointers and lays it out from the top down.
 * computeLayout stores a node's bounds; layoutChildren then reads the view's style and each
 * child's style from their properties, places hidden, absolute and flowing children, and recurses
 * through computeLayout. Bounds stay in the shadow tree until flushLayout copies them, rounded,
 * onto the views.
 */
#include "ui/kit/ShadowView.h"

#include <algorithm>

namespace blueprint
{

ShadowView::ShadowView(View* viewIn) : view(viewIn) {}

void ShadowView::addChild(ShadowView* child, int index)
{
    // Removing first makes a re-add a move, never a duplicate. The index counts after removal,
    // e.g. [a, b, c] with addChild(a, 2) gives [b, c, a].
    removeChild(child);
    // A negative or out-of-range index appends.
    if (index < 0 || index >= static_cast<int>(children.size()))
        children.push_back(child);
    else
        children.insert(children.begin() + index, child);
}

void ShadowView::removeChild(ShadowView* child)
{
    children.erase(std::remove(children.begin(), children.end(), child), children.end());
}

void ShadowView::computeLayout(juce::Rectangle<float> bounds)
{
    computedBounds = bounds;
    layoutChildren();
}

void ShadowView::flushLayout()
{
    // Rounded to whole pixels only here; the shadow tree keeps fractional bounds.
    view->setBounds(computedBounds.toNearestInt());
    for (auto* child : children)
        child->flushLayout();
}

namespace
{
// FlexBox's own marker for an unassigned size, so unresolved lengths pass straight into FlexItem
// fields.
constexpr float unset = juce::FlexItem::notAssigned;

float orUnset(std::optional<float> value)
{
    return value.value_or(unset);
}

struct Margins
{
    float left, top, right, bottom;
};

// Percent margins refer to the parent's width on every side, as on the web.
Margins resolveMargins(const LayoutStyle& s, float parentWidth)
{
    // Missing margins are 0, e.g. margin-top 10% in a parent 400 px wide resolves to 40.
    return {s.marginLeft.resolve(parentWidth).value_or(0.0f), s.marginTop.resolve(parentWidth).value_or(0.0f),
            s.marginRight.resolve(parentWidth).value_or(0.0f),
            s.marginBottom.resolve(parentWidth).value_or(0.0f)};
}

// Fills the missing dimension from the other one when the style has an aspect ratio.
void applyAspectRatio(const LayoutStyle& s, float& width, float& height)
{
    // Nothing changes when both or neither dimension is set, or when the ratio is 0 or less; e.g.
    // ratio 2 and width 100 give height 50.
    if (s.aspectRatio <= 0.0f)
        return;
    if (width != unset && height == unset)
        height = width / s.aspectRatio;
    else if (height != unset && width == unset)
        width = height * s.aspectRatio;
}
} // namespace

juce::Rectangle<float> ShadowView::placeAbsolute(const LayoutStyle& s) const
{
    // The containing block is this node itself: percentages and offsets resolve against its own
    // size.
    const auto w = computedBounds.getWidth();
    const auto h = computedBounds.getHeight();
    const auto m = resolveMargins(s, w);
    const auto left = s.left.resolve(w), right = s.right.resolve(w);
    const auto top = s.top.resolve(h), bottom = s.bottom.resolve(h);

    float width = orUnset(s.width.resolve(w));
    float height = orUnset(s.height.resolve(h));
    // Stretches between both offsets, e.g. w 200, left 10, right 20 and no margins give width 170.
    if (width == unset && left && right)
        width = w - *left - *right - m.left - m.right;
    if (height == unset && top && bottom)
        height = h - *top - *bottom - m.top - m.bottom;
    applyAspectRatio(s, width, height);
    // A size still unknown after the ratio becomes 0.
    width = width == unset ? 0.0f : width;
    height = height == unset ? 0.0f : height;

    // left wins over right and top over bottom; with neither set, the box sits at its margin from
    // the origin.
    const float x = left ? *left + m.left : right ? w - *right - m.right - width : m.left;
    const float y = top ? *top + m.top : bottom ? h - *bottom - m.bottom - height : m.top;
    return {x, y, width, height};
}

void ShadowView::layoutChildren()
{
    const auto w = computedBounds.getWidth();
    const auto h = computedBounds.getHeight();
    // Style is parsed from the properties on every layout, so a property change takes effect on
    // the next pass with no cache to clear.
    const auto style = LayoutStyle::fromProperties(view->getProperties());

    juce::FlexBox box;
    box.flexDirection = style.direction;
    box.justifyContent = style.justifyContent;
    box.alignItems = style.alignItems;
    box.alignContent = style.alignContent;
    box.flexWrap = style.wrap;

    std::vector<std::pair<ShadowView*, LayoutStyle>> flowing;

    for (auto* child : children)
    {
        const auto s = LayoutStyle::fromProperties(child->view->getProperties());
        if (s.hidden)
        {
            // Hidden children get empty bounds and take no space in the flex line; their subtree
            // is still laid out, at zero size.
            child->computeLayout({});
            continue;
        }
        if (s.absolute)
        {
            // Absolute children are placed apart from the flex line and do not move the flowing
            // items.
            child->computeLayout(placeAbsolute(s));
            continue;
        }

        juce::FlexItem item;
        item.width = orUnset(s.width.resolve(w));
        item.height = orUnset(s.height.resolve(h));
        applyAspectRatio(s, item.width, item.height);
        // Unset minimums default to 0 and unset maximums to the unassigned marker.
        item.minWidth = s.minWidth.resolve(w).value_or(0.0f);
        item.minHeight = s.minHeight.resolve(h).value_or(0.0f);
        item.maxWidth = orUnset(s.maxWidth.resolve(w));
        item.maxHeight = orUnset(s.maxHeight.resolve(h));
        const auto m = resolveMargins(s, w);
        item.margin = juce::FlexItem::Margin(m.top, m.right, m.bottom, m.left);
        item.flexGrow = s.flexGrow;
        item.alignSelf = s.alignSelf;

        const float mainSize = style.isColumn() ? item.height : item.width;
        item.flexBasis = s.flexBasis.resolve(style.isColumn() ? h : w).value_or(0.0f);
        // JUCE shares a deficit per unit of flex-shrink; the web weighs each share by the flex basis.
        const float basis = item.flexBasis > 0.0f ? item.flexBasis : (mainSize == unset ? 0.0f : mainSize);
        // Example: widths 100 and 300 with shrink 1 become shrink 100 and 300, so a 100 px deficit
        // takes 25 and 75 px. An item with neither basis nor size gets 0 and never shrinks.
        item.flexShrink = s.flexShrink * basis;

        box.items.add(item);
        flowing.emplace_back(child, s);
    }

    // Children are laid out in local coordinates from the origin, since their bounds are relative
    // to this node.
    const juce::Rectangle<float> content(0.0f, 0.0f, w, h);
    box.performLayout(content);

    // An item with an aspect ratio keeps it after flexing or stretching: pin its final main or cross
    // size, derive the other one and lay the line out again.
    bool pinned = false;
    for (size_t i = 0; i < flowing.size(); ++i)
    {
        const auto& s = flowing[i].second;
        auto& item = box.items.getReference(static_cast<int>(i));
        if (s.aspectRatio <= 0.0f)
            continue;

        const auto bounds = item.currentBounds;
        // In a column with neither width nor height, the stretched cross size is the width, so
        // width drives; e.g. ratio 2 and width 300 give height 150.
        const bool widthDrives = s.width.isDefined() || (!s.height.isDefined() && style.isColumn());
        const float wantWidth = widthDrives ? bounds.getWidth() : bounds.getHeight() * s.aspectRatio;
        const float wantHeight = widthDrives ? bounds.getWidth() / s.aspectRatio : bounds.getHeight();
        // The 0.01 px tolerance avoids a second layout when the ratio already holds.
        if (std::abs(wantWidth - bounds.getWidth()) < 0.01f &&
            std::abs(wantHeight - bounds.getHeight()) < 0.01f)
            continue;

        item.width = wantWidth;
        item.height = wantHeight;
        // Zero grow, shrink and basis keep the item at its derived size in the second pass.
        item.flexGrow = 0.0f;
        item.flexShrink = 0.0f;
        item.flexBasis = 0.0f;
        pinned = true;
    }
    // There is at most one extra pass; items it moves are not checked again.
    if (pinned)
        box.performLayout(content);

    for (size_t i = 0; i < flowing.size(); ++i)
    {
        const auto& s = flowing[i].second;
        auto bounds = box.items.getReference(static_cast<int>(i)).currentBounds;
        // Relative offsets move the box after layout without disturbing its neighbours.
        const float dx = s.left.resolve(w).value_or(-s.right.resolve(w).value_or(0.0f));
        const float dy = s.top.resolve(h).value_or(-s.bottom.resolve(h).value_or(0.0f));
        flowing[i].first->computeLayout(bounds.translated(dx, dy));
    }
}

} // namespace blueprint
