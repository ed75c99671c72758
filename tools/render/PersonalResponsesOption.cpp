/*
 * Reads and checks a listener's SOFA set with the plug-in's own loader, turning a refusal into a
 * runtime_error that names the file. Then it reads the plug-in's saved state, asks
 * hosting::withPersonalResponses for a copy naming the set's file and hash, and restores that copy
 * into the plug-in. An empty copy means the state cannot carry the set.
 */
#include "PersonalResponsesOption.h"

#include "Vst3State.h"

#include <dsp/hrtf/PersonalResponseSet.h>

namespace brisel::render
{

void usePersonalResponses(juce::AudioPluginInstance& plugin, const juce::File& sofaFile, std::ostream& out)
{
    std::shared_ptr<const PersonalResponseSet> set;
    try
    {
        set = PersonalResponseSet::load(sofaFile);
    }
    catch (const hrir::RefusedSet& refusal)
    {
        throw std::runtime_error("--hrtf " + sofaFile.getFullPathName().toStdString() + ": " + refusal.what());
    }

    juce::MemoryBlock hostState;
    plugin.getStateInformation(hostState);
    const auto named = hosting::withPersonalResponses(hostState, set->getFile().getFullPathName(), set->getHash());
    if (named.isEmpty())
        throw std::runtime_error("--hrtf: this plug-in's state cannot name a SOFA file (a VST3 bundle of "
                                 "Vantor Pocket can)");
    plugin.setStateInformation(named.getData(), static_cast<int>(named.getSize()));
    out << "responses: " << set->getName() << " (" << set->getFile().getFullPathName() << ")\n";
}

} // namespace brisel::render
