/*
 * Builds one row of spherical-harmonic gains per cube corner whenever a bus layout is applied,
 * then mixes the inputs through those gains in processBlock. Each ambisonic channel k is the sum,
 * over inputs j, of input j times gains[k] of entry j; it is accumulated in a work buffer and
 * copied back over the cleared buffer. The order set by setAmbisonicOrder only limits how many of
 * the computed channels are used, while the gains themselves follow the bus order.
 */
#include "dsp/ambisonics/AmbisonicEncoder.h"

#include "dsp/ambisonics/SHEval.h"
#include "layouts/AmbisonicAudioChannelSet.h"
#include "shared/ChannelConfig.h"

#include <algorithm>

namespace brisel
{

void AmbisonicEncoder::SourceDirectionInfoSet::setChannelCount(int n)
{
    // Negative counts act as zero; shrinking keeps the first entries, and appending adds entries
    // with no gains.
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    infos.resize(std::min(infos.size(), count));
    while (infos.size() < count)
        infos.push_back(std::make_unique<Info>());
}

AmbisonicEncoder::AmbisonicEncoder() : directions(std::make_unique<SourceDirectionInfoSet>()) {}

void AmbisonicEncoder::prepareToPlay(double, int maximumBlockSize)
{
    // The bus order's channel count comes from the gains of the last applied layout, so it can
    // exceed the count for the current order.
    const int channels = std::max(static_cast<int>(getChannelCountForOrder(order)), computedChannelCount());
    workBuffer.setSize(channels, maximumBlockSize);
}

int AmbisonicEncoder::computedChannelCount() const
{
    // The first entry stands for all of them, since applyBusLayouts gives every entry the same
    // number of gains; no entries or cleared gains give 0, and then nothing is encoded.
    return directions->infos.empty() ? 0 : static_cast<int>(directions->infos.front()->gains.size());
}

void AmbisonicEncoder::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = std::min(buffer.getNumSamples(), workBuffer.getNumSamples());
    const int outChannels =
        std::min({workBuffer.getNumChannels(), getTotalNumOutputChannels(), buffer.getNumChannels()});
    // The current order's count, capped by the gains that exist; e.g. order 3 (16 channels) with
    // gains for a first-order bus (4) encodes 4 channels.
    const int orderChannels =
        std::min(static_cast<int>(getChannelCountForOrder(order)), computedChannelCount());
    const int encodedChannels = std::min(outChannels, orderChannels);
    const int inChannels = std::min(
        {getTotalNumInputChannels(), buffer.getNumChannels(), static_cast<int>(directions->infos.size())});

    // One ambisonic channel at a time, so its sum stays in cache while the eight inputs stream past.
    workBuffer.clear();
    for (int k = 0; k < encodedChannels; ++k)
    {
        float* encoded = workBuffer.getWritePointer(k);
        for (int j = 0; j < inChannels; ++j)
        {
            const auto gain =
                directions->infos[static_cast<std::size_t>(j)]->gains[static_cast<std::size_t>(k)];
            juce::FloatVectorOperations::addWithMultiply(encoded, buffer.getReadPointer(j),
                                                         static_cast<float>(gain), numSamples);
        }
    }

    // Output channels past encodedChannels receive zeros from the cleared work buffer.
    buffer.clear();
    for (int k = 0; k < outChannels; ++k)
        buffer.copyFrom(k, 0, workBuffer, k, 0, numSamples);
}

bool AmbisonicEncoder::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    return layouts.getMainInputChannels() == SpeakerLayout::getNumChannels(SpeakerLayout::cube8ch) &&
           brisel::getAmbisonicOrder(layouts.getMainOutputChannelSet()) >= 0;
}

bool AmbisonicEncoder::applyBusLayouts(const BusesLayout& layouts)
{
    const auto positions = SpeakerLayout::getInitialSpeakerLayout(SpeakerLayout::cube8ch);
    if (!ProcessorBase::applyBusLayouts(layouts))
        return false;

    // The order follows the output bus (isInput false) and is read after the base class has
    // applied the layout.
    order = brisel::getAmbisonicOrder(getChannelLayoutOfBus(false, 0));
    directions->setChannelCount(static_cast<int>(positions.size()));

    const auto evaluate = getPreferredSHEvalFunction(order);
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        auto& gains = directions->infos[i]->gains;
        // Without an evaluator for this order, every entry loses its gains, so
        // computedChannelCount drops to 0 and processBlock outputs silence.
        if (evaluate == nullptr)
        {
            gains.clear();
            continue;
        }
        gains.assign(getChannelCountForOrder(order), 0.0);
        const auto& p = positions[i];
        // The cube position is passed reordered as (-y, x, z).
        evaluate(-p.y, p.x, p.z, gains);
    }
    return true;
}

} // namespace brisel
