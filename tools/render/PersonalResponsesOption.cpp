#include "PersonalResponsesOption.h"

#include "Vst3State.h"

#include <dsp/PersonalResponseSet.h>
#include <plugin/ConfigStateProperties.h>
#include <plugin/PluginStateEnvelope.h>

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
    const auto envelope = hosting::readPluginEnvelope(hostState);
    const auto config =
        envelope != nullptr ? juce::parseXML(envelope->getStringAttribute(PluginStateEnvelope::configStateAttribute))
                            : nullptr;
    if (config == nullptr)
        throw std::runtime_error("--hrtf: this plug-in's state cannot name a SOFA file (a VST3 bundle of "
                                 "Vantor Pocket can)");

    auto* chosen = config->createNewChildElement(ConfigStateProperties::personalResponses.toString());
    chosen->setAttribute(ConfigStateProperties::path, set->getFile().getFullPathName());
    chosen->setAttribute(ConfigStateProperties::sha256, set->getHash());
    envelope->setAttribute(PluginStateEnvelope::configStateAttribute, config->toString());

    juce::MemoryBlock pluginState;
    juce::AudioProcessor::copyXmlToBinary(*envelope, pluginState);
    const auto wrapped = hosting::wrapForHost(pluginState);
    plugin.setStateInformation(wrapped.getData(), static_cast<int>(wrapped.getSize()));
    out << "responses: " << set->getName() << " (" << set->getFile().getFullPathName() << ")\n";
}

} // namespace brisel::render
