#include "graph/FormatConverter.h"

namespace brisel
{

FormatConverter::FormatTypes FormatConverter::convertToFormatTypesEnum(const juce::String& name)
{
    if (name == "AmbiX")
        return ambiX;
    if (name == "FuMa")
        return fuMa;
    return none;
}

FormatConverter::ConvertProfile FormatConverter::getConvertProfile(FormatTypes format)
{
    if (format != fuMa)
        return {};

    // FuMa order and weights to ACN order with SN3D weights, up to third order.
    static constexpr std::tuple<float, int> fuMaToAmbiX[] = {
        {1.4142135f, 0}, {1.0f, 2},        {1.0f, 3},        {1.0f, 1},
        {0.8660254f, 8}, {0.8660254f, 6},  {1.0f, 4},        {0.8660254f, 5},
        {0.8660254f, 7}, {0.7905694f, 15}, {0.7453560f, 13}, {0.8432741f, 11},
        {1.0f, 9},       {0.8432741f, 10}, {0.7453560f, 12}, {0.7905694f, 14}};
    return ConvertProfile(fuMaToAmbiX, static_cast<int>(std::size(fuMaToAmbiX)));
}

void FormatConverter::performConvert(juce::AudioBuffer<float>& buffer, const ConvertProfile& profile)
{
    // Every source channel is read into the scratch before any channel is overwritten, so the
    // permutation can work in place.
    juce::AudioBuffer<float> scratch(buffer.getNumChannels(), buffer.getNumSamples());
    scratch.clear();

    const auto count = juce::jmin(profile.size(), buffer.getNumChannels());
    for (int channel = 0; channel < count; ++channel)
    {
        const auto [gain, source] = profile.getUnchecked(channel);
        if (source >= buffer.getNumChannels())
            continue; // only whole orders (4, 9 or 16 channels) carry every source channel

        juce::FloatVectorOperations::copyWithMultiply(
            scratch.getWritePointer(channel), buffer.getReadPointer(source), gain, buffer.getNumSamples());
    }

    for (int channel = 0; channel < count; ++channel)
        buffer.copyFrom(channel, 0, scratch, channel, 0, buffer.getNumSamples());
}

void FormatConverter::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    performConvert(buffer, getConvertProfile(sourceFormat));
}

} // namespace brisel
