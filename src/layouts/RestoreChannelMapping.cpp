/*
 * Builds a view of an audio buffer whose channel positions follow the host's main-input order,
 * moving only pointers. prepare stores the mapping and sizes the scratch pointer array.
 * getMappingRestoredBuffer then only writes into that array, so every buffer it receives must fit
 * the size prepare chose.
 */
#include "layouts/RestoreChannelMapping.h"

#include "layouts/VST3InputChannelMapping.h"

#include <algorithm>

namespace brisel
{

namespace
{
int mainBusChannels(juce::AudioProcessor& processor, bool isInput)
{
    if (processor.getBusCount(isInput) < 1)
        return 0;
    const auto* bus = processor.getBus(isInput, 0);
    return bus != nullptr ? bus->getNumberOfChannels() : 0;
}
} // namespace

void RestoreChannelMapping::prepare(juce::AudioProcessor* processor)
{
    if (processor == nullptr)
    {
        prepare({}, 0);
        return;
    }

    // The same processing buffer serves input and output, so the wider of the two main buses
    // decides how many channel pointers a call may need.
    const auto numPointers = std::max(mainBusChannels(*processor, true), mainBusChannels(*processor, false));
    prepare(juce::getVST3InputChannelMapping(processor), numPointers);
}

void RestoreChannelMapping::prepare(std::vector<int> newMapping, int numChannelPointers)
{
    mapping = std::move(newMapping);
    // A negative count is clamped to zero. The array is never smaller than the mapping, so every
    // mapped entry has a slot.
    const auto size = std::max((size_t)std::max(numChannelPointers, 0), mapping.size());
    channelPointers.assign(size, nullptr);
}

juce::AudioBuffer<float>
RestoreChannelMapping::getMappingRestoredBuffer(juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    auto* const* source = buffer.getArrayOfWritePointers(); // also marks buffer as not clear
    buffer.setNotClear();

    const auto identityView = [&]
    { return juce::AudioBuffer<float>(source, numChannels, buffer.getNumSamples()); };

    // Checked before any write so that channelPointers[target], with target below numChannels,
    // always stays inside the array.
    if ((size_t)numChannels > channelPointers.size())
    {
        jassertfalse; // more channels than prepared for: outside the contract
        return identityView();
    }

    const auto numMapped = std::min((size_t)numChannels, mapping.size());

    for (size_t j = 0; j < (size_t)numChannels; ++j)
    {
        // For example, mapping {1, 0, 2} on a 4-channel buffer puts channel 0 at 1, channel 1 at
        // 0, channel 2 at 2, and channel 3, beyond the mapping, at 3.
        const auto target = j < numMapped ? mapping[j] : (int)j;

        if (!juce::isPositiveAndBelow(target, numChannels))
        {
            jassertfalse; // the mapping does not fit this buffer
            return identityView();
        }

        channelPointers[(size_t)target] = source[j];
    }

    // The returned buffer refers to channelPointers, so it stays valid only until the next prepare
    // or the next call.
    return juce::AudioBuffer<float>(channelPointers.data(), numChannels, buffer.getNumSamples());
}

} // namespace brisel
