// JUCE's VST3 tables are header-only internals of its VST3 client and host code. They are included
// here exactly as JUCE's VST3 wrapper includes them (SDK headers only; the SDK's sources are compiled
// into the JUCE modules because JUCE_PLUGINHOST_VST3=1), so the mapping below is computed by the very
// code the wrapper runs.
// clang-format off
// The order of these includes matters (as in juce_VST3_Wrapper.cpp).
#include <juce_core/system/juce_TargetPlatform.h>
#include <juce_core/system/juce_CompilerWarnings.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include "layouts/VST3InputChannelMapping.h"

#include <juce_audio_processors/utilities/juce_FlagCache.h>
#include <juce_audio_processors/format_types/juce_VST3Common.h>
// clang-format on

#include <numeric>

namespace juce
{
bool hasVst3SpeakerForEveryChannel(const AudioChannelSet& layout)
{
    for (const auto type : layout.getChannelTypes())
        if (type == AudioChannelSet::unknown || type == AudioChannelSet::wideLeft ||
            type == AudioChannelSet::wideRight || type > AudioChannelSet::discreteChannel0 ||
            (type >= AudioChannelSet::ambisonicACN16 && type <= AudioChannelSet::ambisonicACN35))
            return false;
    return true;
}

std::vector<int> getVST3InputChannelMapping(const AudioChannelSet& layout)
{
    const auto numChannels = layout.size();
    std::vector<int> identity((size_t)numChannels);
    std::iota(identity.begin(), identity.end(), 0);

    if (numChannels == 0 || !hasVst3SpeakerForEveryChannel(layout))
        return identity;

    // The table JUCE's VST3 wrapper uses for this bus: host channel v goes to JUCE channel juce[v].
    const ChannelMapping wrapperMapping(layout);

    if ((int)wrapperMapping.size() != numChannels)
        return identity;

    std::vector<int> result((size_t)numChannels, -1);

    for (int v = 0; v < numChannels; ++v)
    {
        const auto j = wrapperMapping.getJuceChannelForVst3Channel(v);

        if (!isPositiveAndBelow(j, numChannels) || result[(size_t)j] != -1)
            return identity; // not a one-to-one mapping: JUCE cannot host this layout as a VST3 bus

        result[(size_t)j] = v;
    }

    return result;
}

std::vector<int> getVST3InputChannelMapping(AudioProcessor* processor)
{
    if (processor == nullptr || processor->getBusCount(true) < 1)
        return {};

    const auto* bus = processor->getBus(true, 0);

    if (bus == nullptr)
        return {};

    return getVST3InputChannelMapping(bus->getCurrentLayout());
}

} // namespace juce
