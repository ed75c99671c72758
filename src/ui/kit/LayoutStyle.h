#pragma once

// The flexbox style of one view, read from the CSS-notation properties the script sets
// ("width" "95.5%", "margin-horizontal", "aspect-ratio", ...). Web defaults: row, stretch, shrink 1.
// A value type; built by ShadowView on the message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace blueprint
{

/** A length in pixels or in percent of a base length; unset when the property is missing or "auto". */
struct Length
{
    enum class Unit
    {
        undefined,
        pixels,
        percent
    };

    Unit unit = Unit::undefined;
    float value = 0.0f;

    static Length parse(const juce::var& value);
    bool isDefined() const noexcept { return unit != Unit::undefined; }
    std::optional<float> resolve(float base) const noexcept;
};

struct LayoutStyle
{
    static LayoutStyle fromProperties(const juce::NamedValueSet& props);

    bool isColumn() const noexcept
    {
        return direction == juce::FlexBox::Direction::column ||
               direction == juce::FlexBox::Direction::columnReverse;
    }

    juce::FlexBox::Direction direction = juce::FlexBox::Direction::row;
    juce::FlexBox::JustifyContent justifyContent = juce::FlexBox::JustifyContent::flexStart;
    juce::FlexBox::AlignItems alignItems = juce::FlexBox::AlignItems::stretch;
    juce::FlexBox::AlignContent alignContent = juce::FlexBox::AlignContent::stretch;
    juce::FlexBox::Wrap wrap = juce::FlexBox::Wrap::noWrap;
    juce::FlexItem::AlignSelf alignSelf = juce::FlexItem::AlignSelf::autoAlign;

    Length width, height, minWidth, minHeight, maxWidth, maxHeight, flexBasis;
    Length marginLeft, marginTop, marginRight, marginBottom;
    Length left, top, right, bottom;

    float flexGrow = 0.0f;
    float flexShrink = 1.0f;
    float aspectRatio = 0.0f; // width / height; 0 when unset
    bool absolute = false;
    bool hidden = false; // "display" "none"
};

} // namespace blueprint
