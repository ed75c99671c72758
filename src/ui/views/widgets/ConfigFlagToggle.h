#pragma once
// Flips one boolean flag of the configuration tree, as the mode switches do on a press (no undo).
// Message thread only.

#include <juce_data_structures/juce_data_structures.h>

namespace brisel
{

inline void toggleConfigFlag(juce::ValueTree& configTree, const juce::Identifier& flag)
{
    configTree.setProperty(flag, !static_cast<bool>(configTree.getProperty(flag, false)), nullptr);
}

} // namespace brisel
