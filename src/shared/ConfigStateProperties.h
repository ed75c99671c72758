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

/** Child tree naming the listener's own head-related set, present only while one is chosen: its file's
    full path and the SHA-256 of its bytes (64 hex digits). Not a flag: the editor sends it no event. */
inline const juce::Identifier personalResponses{"PersonalResponses"};
inline const juce::Identifier path{"path"};
inline const juce::Identifier sha256{"sha256"};
} // namespace ConfigStateProperties

} // namespace brisel
