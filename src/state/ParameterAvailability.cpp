#include "ParameterAvailability.h"

#include "state/ParameterIds.h"

namespace brisel
{
namespace
{
bool isMonoInput(SpeakerLayout::ID id)
{
    return id == SpeakerLayout::monoInput;
}

bool hasHeightSpeakers(SpeakerLayout::ID id)
{
    return id >= SpeakerLayout::cube8ch && id <= SpeakerLayout::surround22_2;
}

// IDs that are no input layout: 0 (unused), 1 and 4 (output only) and anything past the catalogue.
bool isUnusedInputId(SpeakerLayout::ID id)
{
    return id == 0 || id == SpeakerLayout::mono || id == SpeakerLayout::binaural ||
           id > SpeakerLayout::ambisonic7th;
}

bool rendersThroughOctacube(SpeakerLayout::ID output)
{
    return output == SpeakerLayout::binaural || output == SpeakerLayout::cube8ch;
}
} // namespace

bool isParameterAvailableFor(const juce::String& id, ChannelIO layouts)
{
    const auto in = layouts.input;
    const auto out = layouts.output;

    if (id == ParameterIds::panner3DX || id == ParameterIds::panner3DY || id == ParameterIds::panner3DZ)
        return !SpeakerLayout::isAmbisonic(in);

    if (id == ParameterIds::width || id == ParameterIds::depth)
        return !SpeakerLayout::isAmbisonic(in) && !isMonoInput(in);

    if (id == ParameterIds::height)
        return hasHeightSpeakers(in) || isUnusedInputId(in);

    if (id == ParameterIds::transcodingOrder)
        return !SpeakerLayout::isAmbisonic(in) && !rendersThroughOctacube(out) &&
               !SpeakerLayout::isAmbisonic(out);

    if (id == ParameterIds::wChannelGain)
        return !SpeakerLayout::isAmbisonic(out) &&
               (!rendersThroughOctacube(out) || SpeakerLayout::isAmbisonic(in) || isUnusedInputId(in));

    if (id == ParameterIds::panner3DYaw || id == ParameterIds::panner3DPitch ||
        id == ParameterIds::panner3DRoll)
        return !isMonoInput(in);

    return true;
}

} // namespace brisel
