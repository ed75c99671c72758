#pragma once

// Distance attenuation curve types and spatial measures with their display labels. The curve table
// is kept in the choice order of the curve parameters ("Off", "Linear", "Cosine"): stored plug-in
// states hold that index. Immutable tables; any thread.

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace brisel
{

/** How the ramp value of a distance is shaped into a factor. Other values give a factor of 0. */
enum class DistanceAttenuationType : int
{
    cosine = 0,
    linear = 1,
    off = 2
};

/** How a position is measured against the start and end distances. */
enum class SpatialAttenuationType : int
{
    cubic = 0,    // per axis, product of three ramps
    spherical = 1 // Euclidean distance from the listener
};

namespace attenuationtype
{
template <typename Type>
struct Label
{
    Type type;
    const char* text;
};

/** In choice order: index 0 "Off", 1 "Linear", 2 "Cosine". */
inline constexpr std::array<Label<DistanceAttenuationType>, 3> distancetypeLabel{{
    {DistanceAttenuationType::off, "Off"},
    {DistanceAttenuationType::linear, "Linear"},
    {DistanceAttenuationType::cosine, "Cosine"},
}};

inline constexpr std::array<Label<SpatialAttenuationType>, 2> spatialtypeLabel{{
    {SpatialAttenuationType::cubic, "Cubic"},
    {SpatialAttenuationType::spherical, "Spherical"},
}};

// Lookups throw std::out_of_range for a type, label or index that is not in the table.
juce::String getLabel(DistanceAttenuationType type);
juce::String getLabel(SpatialAttenuationType type);
/** The type with this label, or nothing for a label that is not in the table. */
std::optional<DistanceAttenuationType> findDistanceTypeByLabel(const juce::String& label) noexcept;
int getChoiceIndex(DistanceAttenuationType type);
/** The choice index, or nothing for a type that is not in the table. */
std::optional<int> findChoiceIndex(DistanceAttenuationType type) noexcept;
DistanceAttenuationType getDistanceTypeByChoiceIndex(int index);

/** The curve labels in choice order. */
juce::StringArray getDistanceTypeChoices();
} // namespace attenuationtype

} // namespace brisel
