/*
 * Decides, for each parameter identifier, whether its control has an effect for a given input and
 * output layout. Each governed identifier has its own test on the two layout IDs, built from the
 * helpers below. Every other identifier is available.
 */
#include "ParameterAvailability.h"

#include "shared/ParameterIds.h"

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
    // The test relies on the layouts with height speakers forming one contiguous ID range, from
    // the cube up to 22.2.
    return id >= SpeakerLayout::cube8ch && id <= SpeakerLayout::surround22_2;
}

// IDs that are no input layout: 0 (unused), 1, 4 and 58 (output only) and anything past the catalogue.
bool isUnusedInputId(SpeakerLayout::ID id)
{
    return id == 0 || id == SpeakerLayout::mono || id == SpeakerLayout::binaural ||
           id > SpeakerLayout::ambisonic7th;
}

// Outputs that a channel-based input reaches without ambisonics: the headphones and the cube.
bool skipsTranscoding(SpeakerLayout::ID output)
{
    return SpeakerLayout::isBinaural(output) || output == SpeakerLayout::cube8ch;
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
        return !SpeakerLayout::isAmbisonic(in) && !skipsTranscoding(out) &&
               !SpeakerLayout::isAmbisonic(out);

    if (id == ParameterIds::wChannelGain)
        return !SpeakerLayout::isAmbisonic(out) &&
               (!skipsTranscoding(out) || SpeakerLayout::isAmbisonic(in) || isUnusedInputId(in));

    if (id == ParameterIds::panner3DYaw || id == ParameterIds::panner3DPitch ||
        id == ParameterIds::panner3DRoll)
        return !isMonoInput(in);

    return true;
}

} // namespace brisel
