/*
 * Looks up display labels and parameter choice indices for the attenuation types in the header's
 * tables. The throwing lookups scan a table linearly and throw std::out_of_range when nothing
 * matches, while the noexcept finders return an empty optional. A choice index is a position in
 * distancetypeLabel, not the enum value.
 */
#include "AttenuationType.h"

#include <algorithm>
#include <stdexcept>

namespace brisel::attenuationtype
{
namespace
{
// Returns an iterator into the table, so callers read the matching entry's text directly.
template <typename Table, typename Predicate>
auto findEntry(const Table& table, Predicate predicate, const char* what)
{
    const auto entry = std::find_if(table.begin(), table.end(), predicate);
    if (entry == table.end())
        throw std::out_of_range(what);
    return entry;
}
} // namespace

juce::String getLabel(DistanceAttenuationType type)
{
    return findEntry(
               distancetypeLabel, [type](const auto& entry) { return entry.type == type; },
               "unknown distance attenuation type")
        ->text;
}

juce::String getLabel(SpatialAttenuationType type)
{
    return findEntry(
               spatialtypeLabel, [type](const auto& entry) { return entry.type == type; },
               "unknown spatial attenuation type")
        ->text;
}

// The comparison is exact and case-sensitive, so "linear" matches nothing.
std::optional<DistanceAttenuationType> findDistanceTypeByLabel(const juce::String& label) noexcept
{
    for (const auto& entry : distancetypeLabel)
        if (label == entry.text)
            return entry.type;
    return std::nullopt;
}

// For example, cosine has enum value 0 but is found at index 2, and off (value 2) at index 0.
std::optional<int> findChoiceIndex(DistanceAttenuationType type) noexcept
{
    for (size_t index = 0; index < distancetypeLabel.size(); ++index)
        if (distancetypeLabel[index].type == type)
            return static_cast<int>(index);
    return std::nullopt;
}

int getChoiceIndex(DistanceAttenuationType type)
{
    if (const auto index = findChoiceIndex(type))
        return *index;
    throw std::out_of_range("unknown distance attenuation type");
}

DistanceAttenuationType getDistanceTypeByChoiceIndex(int index)
{
    // The range check comes before the size_t cast, so a negative index throws instead of wrapping
    // to a huge position.
    if (index < 0 || index >= static_cast<int>(distancetypeLabel.size()))
        throw std::out_of_range("distance attenuation choice index out of range");
    return distancetypeLabel[static_cast<size_t>(index)].type;
}

// Listed in table order, so a parameter's index maps back through getDistanceTypeByChoiceIndex.
juce::StringArray getDistanceTypeChoices()
{
    juce::StringArray choices;
    for (const auto& entry : distancetypeLabel)
        choices.add(entry.text);
    return choices;
}

} // namespace brisel::attenuationtype
