#pragma once

#include <juce_core/juce_core.h>

namespace brisel
{

/** The editor's configuration flags, saved with the project in the "ConfigState" tree. */
namespace ConfigStateProperties
{
inline const juce::Identifier treeType{"ConfigState"};
inline const juce::Identifier isAdvanced{"isAdvanced"};
inline const juce::Identifier isDark{"isDark"};
} // namespace ConfigStateProperties

} // namespace brisel
