/*
 * Maps the input and output layout choice parameters to layout identifiers. The constructor
 * resolves each parameter once into a Choice that holds the raw value handle and a table from
 * choice index to layout, built from the parameter's labels. getCurrent then only loads the
 * atomic, rounds it, limits it to the table and indexes the table. Writes go through
 * ParameterAccess by choice index, bracketed by the beginChange and endChange gestures.
 */
#include "state/ChannelConfigParameters.h"

#include "shared/ParameterIds.h"

namespace brisel
{
namespace
{
// Any io other than input gives the output identifier.
const juce::String& channelConfigId(SpeakerLayout::IOType io)
{
    return io == SpeakerLayout::input ? ParameterIds::inputChannelConfig : ParameterIds::outputChannelConfig;
}
} // namespace

// resolve reads `parameters`, which is declared before input and output and so is bound before
// they are initialised.
ChannelConfigParameters::ChannelConfigParameters(ParameterAccess& parametersIn)
    : parameters(parametersIn), input(resolve(SpeakerLayout::input)), output(resolve(SpeakerLayout::output))
{
}

ChannelConfigParameters::Choice ChannelConfigParameters::resolve(SpeakerLayout::IOType io) const
{
    // Always by label: the choice index depends on the supported list.
    Choice choice;
    const auto& id = channelConfigId(io);
    choice.index = parameters.getHandle(id);
    if (const auto* parameter = dynamic_cast<const juce::AudioParameterChoice*>(parameters.getParameter(id)))
        for (const auto& label : parameter->choices)
            choice.layoutOfIndex.push_back(SpeakerLayout::getID(label, io));
    return choice;
}

SpeakerLayout::ID ChannelConfigParameters::getCurrent(SpeakerLayout::IOType io) const
{
    const auto& choice = io == SpeakerLayout::input ? input : output;
    // A missing parameter leaves the handle null, and a parameter that is not a choice leaves the
    // table empty; either way the answer is invalid.
    if (choice.index == nullptr || choice.layoutOfIndex.empty())
        return SpeakerLayout::invalid;
    // The value is rounded and then limited: a stored 2.6 with four labels gives index 3, and a
    // stored 7 also gives 3.
    const auto index =
        juce::jlimit(0, int(choice.layoutOfIndex.size()) - 1, juce::roundToInt(choice.index->load()));
    return choice.layoutOfIndex[std::size_t(index)];
}

void ChannelConfigParameters::beginChange(SpeakerLayout::IOType io)
{
    parameters.beginGesture(channelConfigId(io));
}

void ChannelConfigParameters::endChange(SpeakerLayout::IOType io)
{
    parameters.endGesture(channelConfigId(io));
}

void ChannelConfigParameters::set(SpeakerLayout::IOType io, SpeakerLayout::ID id)
{
    // An unsupported layout gives index -1, which the parameter limits to its first choice.
    parameters.setChoiceIndex(channelConfigId(io), SpeakerLayout::getSupportedChannelConfigIndexById(id, io));
}

} // namespace brisel
