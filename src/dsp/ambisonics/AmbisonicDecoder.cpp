/*
 * Applies a gain matrix chosen by layout, method and order. Channel 0 is first scaled in place by
 * the W gain parameter; then each speaker feed is summed from the input rows into a work buffer
 * and copied back over the cleared buffer. The matrix view is swapped only when the order changes,
 * and prepareToPlay sizes the work buffer from it.
 */
#include "dsp/ambisonics/AmbisonicDecoder.h"

#include "layouts/AmbisonicAudioChannelSet.h"
#include "shared/ParameterIds.h"

#include <algorithm>

namespace brisel
{

AmbisonicDecoder::AmbisonicDecoder(const IParameterValueProvider& parameters, SpeakerLayout::ID outputLayout,
                                   Method decodingMethod)
    : layout(outputLayout), method(decodingMethod),
      wChannelGainDecibels(parameters, ParameterIds::wChannelGain)
{
    // Order 0 until setAmbisonicOrder is called, matching the initial value of order.
    selectMatrix(0);
}

void AmbisonicDecoder::setAmbisonicOrder(int newOrder)
{
    // With the same order, the current view is kept and no lookup runs.
    if (newOrder == order.load())
        return;
    order.store(newOrder);
    selectMatrix(newOrder);
}

void AmbisonicDecoder::selectMatrix(int newOrder)
{
    matrix = method == allrad ? getAllradMatrix(layout, newOrder) : getSamplingMatrix(layout, newOrder);
}

void AmbisonicDecoder::prepareToPlay(double, int maximumBlockSize)
{
    // Sized from the matrix current at preparation; processBlock clamps speakers and samples to
    // this size, so any matrix with more speakers is cut to it.
    workBuffer.setSize(matrix.numSpeakers, maximumBlockSize);
}

void AmbisonicDecoder::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = std::min(buffer.getNumSamples(), workBuffer.getNumSamples());
    wGain.setTargetValue(juce::Decibels::decibelsToGain(wChannelGainDecibels.get()));
    if (buffer.getNumChannels() > 0)
        wGain.applyGain(buffer.getWritePointer(0), numSamples);

    const int rows = std::min(matrix.numRows, buffer.getNumChannels());
    const int speakers = std::min(matrix.numSpeakers, workBuffer.getNumChannels());
    workBuffer.clear();
    for (int k = 0; k < speakers; ++k)
    {
        float* feed = workBuffer.getWritePointer(k);
        // Gains are stored row by row, one row per ambisonic input channel and one column per
        // speaker, so entry j * numSpeakers + k feeds input j to speaker k; zero entries are
        // skipped.
        for (int j = 0; j < rows; ++j)
        {
            // Mid/side rows above Y and LFE columns are zero: skip them.
            if (const float gain = matrix.gains[j * matrix.numSpeakers + k]; gain != 0.0f)
                juce::FloatVectorOperations::addWithMultiply(feed, buffer.getReadPointer(j), gain,
                                                             numSamples);
        }
    }

    // Channels past the speaker count are left silent.
    buffer.clear();
    for (int k = 0; k < std::min(speakers, buffer.getNumChannels()); ++k)
        buffer.copyFrom(k, 0, workBuffer, k, 0, numSamples);
}

bool AmbisonicDecoder::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    if (brisel::getAmbisonicOrder(layouts.getMainInputChannelSet()) < 1)
        return false;

    const int outputs = layouts.getMainOutputChannels();
    for (const auto id : SpeakerLayout::getAvailableConfigs(outputs))
    {
        // Layouts on this list never count as decodable, even when their channel count matches the
        // output.
        const bool undecodable = id == SpeakerLayout::monoInput || id == SpeakerLayout::lcr ||
                                 id == SpeakerLayout::lrs || id == SpeakerLayout::lrcs ||
                                 SpeakerLayout::isFuMa(id);
        if (!undecodable && SpeakerLayout::getNumChannels(id) == outputs)
            return true;
    }
    return false;
}

} // namespace brisel
