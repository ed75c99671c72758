#pragma once

// The layout node made with each view: mirrors the view tree and computes flexbox bounds from the
// view's style properties (JUCE's FlexBox for the flex lines, percent lengths, aspect ratio and absolute
// or relative positioning on top). Owned by the ViewManager next to its view; message thread only.

#include "ui/kit/LayoutStyle.h"
#include "ui/kit/View.h"

#include <vector>

namespace blueprint
{

class ShadowView
{
public:
    explicit ShadowView(View* view);
    virtual ~ShadowView() = default;

    View* getAssociatedView() const noexcept { return view; }
    const std::vector<ShadowView*>& getChildren() const noexcept { return children; }

    void addChild(ShadowView* child, int index = -1);
    void removeChild(ShadowView* child);

    /** Places this node at bounds (relative to its parent) and lays out its subtree. */
    void computeLayout(juce::Rectangle<float> bounds);

    /** The bounds found by the last computeLayout, relative to the parent. */
    juce::Rectangle<float> getComputedBounds() const noexcept { return computedBounds; }

    /** Gives every view of the subtree its computed bounds. */
    void flushLayout();

private:
    void layoutChildren();
    juce::Rectangle<float> placeAbsolute(const LayoutStyle& style) const;

    View* view;
    std::vector<ShadowView*> children;
    juce::Rectangle<float> computedBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ShadowView)
};

} // namespace blueprint
