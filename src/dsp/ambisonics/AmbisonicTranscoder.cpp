/*
 * Renders the input through an internal chain: the first eight channels are copied into a
 * 64-channel buffer, encoded to order 7, decoded to the output layout and copied back over the
 * caller's buffer. The encoder and decoder use the order parameter's value, clamped to 1 ... 7.
 * That order is switched only in processBlock, after the block has already been rendered with the
 * old order. A switch ramps that block down to zero and the next block up from zero, with
 * fadeState recording the step. The constructor, prepareToPlay and reset take the parameter's
 * order directly and leave fadeState steady.
 */
#include "dsp/ambisonics/AmbisonicTranscoder.h"

#include "dsp/ambisonics/SHEval.h"
#include "layouts/AmbisonicAudioChannelSet.h"
#include "shared/ParameterIds.h"

#include <algorithm>

namespace brisel
{
namespace
{
constexpr int maxOrder = 7;
const int cubeChannels = SpeakerLayout::getNumChannels(SpeakerLayout::cube8ch);

juce::AudioProcessor::BusesLayout makeLayout(const juce::AudioChannelSet& input,
                                             const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(input);
    layout.outputBuses.add(output);
    return layout;
}
} // namespace

AmbisonicTranscoder::AmbisonicTranscoder(const IParameterValueProvider& parameters,
                                         SpeakerLayout::ID outputLayout)
    : orderParameter(parameters, ParameterIds::transcodingOrder),
      decoder(parameters, outputLayout, AmbisonicDecoder::allrad),
      numOutputChannels(SpeakerLayout::getNumChannels(outputLayout))
{
    const auto ambisonic = createAmbisonicChannelSet(maxOrder);
    // The encoder maps the cube's discrete channels to the full order-7 set. Both sub-processors
    // keep these layouts for their whole life; only their active order changes later.
    encoder.setBusesLayout(makeLayout(juce::AudioChannelSet::discreteChannels(cubeChannels), ambisonic));
    // Refused for layouts without a matrix; the decoder then has no speakers and stays silent anyway.
    decoder.setBusesLayout(makeLayout(ambisonic, juce::AudioChannelSet::discreteChannels(numOutputChannels)));

    takeCurrentOrder();
}

void AmbisonicTranscoder::takeCurrentOrder()
{
    // An order restored between the graph's build and its start is not a change to fade over.
    lastOrder = readOrder();
    setTranscodingOrder(lastOrder);
    fadeState = steady;
}

void AmbisonicTranscoder::reset()
{
    encoder.reset();
    decoder.reset();
    takeCurrentOrder();
}

int AmbisonicTranscoder::readOrder() const
{
    // Out-of-range values go to the nearest end: 0 gives 1 and 9 gives 7.
    return std::clamp(orderParameter.getInt(), 1, maxOrder);
}

void AmbisonicTranscoder::setTranscodingOrder(int order)
{
    decoder.setAmbisonicOrder(order);
    encoder.setAmbisonicOrder(order);
}

void AmbisonicTranscoder::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    encoder.prepareToPlay(sampleRate, maximumBlockSize);
    decoder.prepareToPlay(sampleRate, maximumBlockSize);
    // 64 channels, (7 + 1)^2, whatever the current order, so an order change never needs a
    // reallocation.
    ambisonicBuffer.setSize(static_cast<int>(getChannelCountForOrder(maxOrder)), maximumBlockSize);
    preparedBlockSize = maximumBlockSize;
    takeCurrentOrder();
}

void AmbisonicTranscoder::releaseResources()
{
    encoder.releaseResources();
    decoder.releaseResources();
}

void AmbisonicTranscoder::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    const int order = readOrder();
    renderInnerChain(buffer, midi);

    const int n = buffer.getNumSamples();
    // Ramps are skipped on an empty or cleared buffer, but the state still advances, so the order
    // switch is not delayed.
    const bool canFade = buffer.getNumChannels() > 0 && n > 0 && !buffer.hasBeenCleared();
    if (order != lastOrder || fadeState == orderChangePending)
    {
        if (canFade)
            buffer.applyGainRamp(0, n, 1.0f, 0.0f);
        setTranscodingOrder(order);
        lastOrder = order;
        fadeState = fadeInNext;
    }
    else if (fadeState == fadeInNext)
    {
        if (canFade)
            buffer.applyGainRamp(0, n, 0.0f, 1.0f);
        fadeState = steady;
    }
}

void AmbisonicTranscoder::renderInnerChain(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Resizing within the prepared size keeps the allocation.
    const int numSamples = std::min(buffer.getNumSamples(), preparedBlockSize);
    ambisonicBuffer.setSize(ambisonicBuffer.getNumChannels(), numSamples, false, false, true);

    // A buffer narrower than the cube leaves the missing inputs silent: with two channels, cube
    // channels 2 to 7 are cleared.
    const int inputs = std::min(cubeChannels, buffer.getNumChannels());
    for (int channel = 0; channel < cubeChannels; ++channel)
    {
        if (channel < inputs)
            ambisonicBuffer.copyFrom(channel, 0, buffer, channel, 0, numSamples);
        else
            ambisonicBuffer.clear(channel, 0, numSamples);
    }

    encoder.processBlock(ambisonicBuffer, midi);
    decoder.processBlock(ambisonicBuffer, midi);

    // Clearing first silences output channels past the layout. A 6-speaker layout in an 8-channel
    // buffer leaves channels 6 and 7 at zero, and samples past preparedBlockSize also stay zero.
    buffer.clear();
    for (int channel = 0; channel < std::min(numOutputChannels, buffer.getNumChannels()); ++channel)
        buffer.copyFrom(channel, 0, ambisonicBuffer, channel, 0, numSamples);
}

} // namespace brisel
