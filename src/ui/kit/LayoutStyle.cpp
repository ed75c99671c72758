/*
 * Turns a view's style properties into a LayoutStyle for JUCE FlexBox layout. Enum properties
 * match exact keyword strings and keep a default otherwise; lengths come from Length::parse as
 * pixels, percent or undefined; margins take the most specific margin property present.
 * Length::resolve turns a length into pixels against a base size once the layout knows it.
 */
#include "ui/kit/LayoutStyle.h"

namespace blueprint
{

Length Length::parse(const juce::var& value)
{
    // Plain numbers are pixels. Strings are trimmed; an empty string, "auto" or text with no digit
    // gives a default Length.
    if (value.isInt() || value.isInt64() || value.isDouble())
        return {Unit::pixels, static_cast<float>(value)};

    const auto text = value.toString().trim();
    if (text.isEmpty() || text == "auto" || !text.containsAnyOf("0123456789"))
        return {};
    // "50%" gives percent 50. Other text reads its leading number, so "12px" gives 12 pixels and
    // "abc1" gives 0 pixels.
    if (text.endsWithChar('%'))
        return {Unit::percent, text.dropLastCharacters(1).getFloatValue()};
    return {Unit::pixels, text.getFloatValue()};
}

std::optional<float> Length::resolve(float base) const noexcept
{
    // Pixels ignore the base; percent 50 against a base of 200 gives 100; undefined gives no
    // value, leaving the size to the layout.
    switch (unit)
    {
    case Unit::pixels:
        return value;
    case Unit::percent:
        return base * value / 100.0f;
    case Unit::undefined:
        break;
    }
    return std::nullopt;
}

namespace
{
// Matching is exact and case-sensitive; a missing property reads as empty text and, like any
// unknown keyword, gives the fallback.
template <typename Enum>
Enum lookup(const juce::var& value, std::initializer_list<std::pair<const char*, Enum>> table, Enum fallback)
{
    const auto text = value.toString();
    for (const auto& entry : table)
        if (text == entry.first)
            return entry.second;
    return fallback;
}

// The most specific property wins: "margin-left" over "margin-horizontal" over "margin".
Length edge(const juce::NamedValueSet& props, const char* side, const char* axis, const char* all)
{
    // The first name present wins even if it parses to undefined: "margin-left": "auto" with
    // "margin": 10 gives an undefined left margin, not 10.
    for (const auto* name : {side, axis, all})
        if (auto* value = props.getVarPointer(name))
            return Length::parse(*value);
    return {};
}
} // namespace

LayoutStyle LayoutStyle::fromProperties(const juce::NamedValueSet& props)
{
    using FB = juce::FlexBox;
    LayoutStyle s;

    s.direction = lookup<FB::Direction>(props["flex-direction"],
                                        {{"row", FB::Direction::row},
                                         {"column", FB::Direction::column},
                                         {"row-reverse", FB::Direction::rowReverse},
                                         {"column-reverse", FB::Direction::columnReverse}},
                                        FB::Direction::row);
    s.justifyContent = lookup<FB::JustifyContent>(props["justify-content"],
                                                  {{"flex-start", FB::JustifyContent::flexStart},
                                                   {"flex-end", FB::JustifyContent::flexEnd},
                                                   {"center", FB::JustifyContent::center},
                                                   {"space-between", FB::JustifyContent::spaceBetween},
                                                   {"space-around", FB::JustifyContent::spaceAround}},
                                                  FB::JustifyContent::flexStart);
    s.alignItems = lookup<FB::AlignItems>(props["align-items"],
                                          {{"stretch", FB::AlignItems::stretch},
                                           {"flex-start", FB::AlignItems::flexStart},
                                           {"flex-end", FB::AlignItems::flexEnd},
                                           {"center", FB::AlignItems::center}},
                                          FB::AlignItems::stretch);
    s.alignContent = lookup<FB::AlignContent>(props["align-content"],
                                              {{"stretch", FB::AlignContent::stretch},
                                               {"flex-start", FB::AlignContent::flexStart},
                                               {"flex-end", FB::AlignContent::flexEnd},
                                               {"center", FB::AlignContent::center},
                                               {"space-between", FB::AlignContent::spaceBetween},
                                               {"space-around", FB::AlignContent::spaceAround}},
                                              FB::AlignContent::stretch);
    s.wrap = lookup<FB::Wrap>(
        props["flex-wrap"],
        {{"nowrap", FB::Wrap::noWrap}, {"wrap", FB::Wrap::wrap}, {"wrap-reverse", FB::Wrap::wrapReverse}},
        FB::Wrap::noWrap);
    // With no matching value the item falls back to autoAlign, deferring to the container's
    // alignItems.
    s.alignSelf = lookup<juce::FlexItem::AlignSelf>(props["align-self"],
                                                    {{"stretch", juce::FlexItem::AlignSelf::stretch},
                                                     {"flex-start", juce::FlexItem::AlignSelf::flexStart},
                                                     {"flex-end", juce::FlexItem::AlignSelf::flexEnd},
                                                     {"center", juce::FlexItem::AlignSelf::center}},
                                                    juce::FlexItem::AlignSelf::autoAlign);

    s.width = Length::parse(props["width"]);
    s.height = Length::parse(props["height"]);
    s.minWidth = Length::parse(props["min-width"]);
    s.minHeight = Length::parse(props["min-height"]);
    s.maxWidth = Length::parse(props["max-width"]);
    s.maxHeight = Length::parse(props["max-height"]);
    s.flexBasis = Length::parse(props["flex-basis"]);

    s.marginLeft = edge(props, "margin-left", "margin-horizontal", "margin");
    s.marginRight = edge(props, "margin-right", "margin-horizontal", "margin");
    s.marginTop = edge(props, "margin-top", "margin-vertical", "margin");
    s.marginBottom = edge(props, "margin-bottom", "margin-vertical", "margin");

    s.left = Length::parse(props["left"]);
    s.top = Length::parse(props["top"]);
    s.right = Length::parse(props["right"]);
    s.bottom = Length::parse(props["bottom"]);

    // Missing values take the CSS defaults: no growth, shrink factor 1, and an aspect ratio of 0.
    s.flexGrow = props.getWithDefault("flex-grow", 0.0f);
    s.flexShrink = props.getWithDefault("flex-shrink", 1.0f);
    s.aspectRatio = props.getWithDefault("aspect-ratio", 0.0f);
    // Only the exact strings "absolute" and "none" set these flags; any other value leaves them
    // false.
    s.absolute = props["position"].toString() == "absolute";
    s.hidden = props["display"].toString() == "none";
    return s;
}

} // namespace blueprint
