#pragma once

// The choices of a drop-down box with the value behind each: entry i is the box item with item ID
// i + 1 (item ID 0 means nothing is selected). Message thread only.

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace brisel
{

template <typename T>
class ComboBoxItemList
{
public:
    struct Entry
    {
        T value;
        juce::String label;
    };

    ComboBoxItemList() = default;
    explicit ComboBoxItemList(std::vector<Entry> newEntries) : entries(std::move(newEntries)) {}

    const std::vector<Entry>& getEntries() const noexcept { return entries; }

    juce::StringArray getLabels() const
    {
        juce::StringArray labels;
        for (const auto& entry : entries)
            labels.add(entry.label);
        return labels;
    }

    /** The value of an item ID, or nothing for 0 and IDs past the list. */
    std::optional<T> getValueOfItemId(int itemId) const
    {
        if (itemId < 1 || itemId > static_cast<int>(entries.size()))
            return std::nullopt;
        return entries[static_cast<size_t>(itemId - 1)].value;
    }

    /** The item ID of the first entry with this value, or 1 when there is none. */
    int getItemIdOfValue(const T& value) const
    {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].value == value)
                return static_cast<int>(i) + 1;
        return 1;
    }

private:
    std::vector<Entry> entries;
};

} // namespace brisel
