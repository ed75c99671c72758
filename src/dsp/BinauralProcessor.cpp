/*
 * Looks up the embedded responses once, at static initialisation. Each prepareToPlay reads them at
 * the host rate, trims their tails and hands them to the convolver. processBlock then renders in
 * place, or clears the buffer when that preparation failed.
 */
#include "dsp/BinauralProcessor.h"

#include <algorithm>

namespace brisel
{

namespace
{
// One embedded resource per cube channel, in the order of fileNames.
BinauralProcessor::ResponseTable lookUpEmbeddedResponses()
{
    BinauralProcessor::ResponseTable table;
    for (int k = 0; k < BinauralProcessor::numCubeChannels; ++k)
        table[std::size_t(k)] = getEmbeddedResource(binauralresponses::fileNames[k]);
    return table;
}
} // namespace

const BinauralProcessor::ResponseTable BinauralProcessor::irbinaries = lookUpEmbeddedResponses();

BinauralProcessor::BinauralProcessor(const ResponseTable& responsesToUse) : responses(responsesToUse) {}

void BinauralProcessor::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    // Cleared before anything can fail, so an invalid rate or block size, or an unreadable
    // response, leaves processBlock writing silence.
    isRendering = false;
    setLatencySamples(0);
    if (!(sampleRate > 0.0) || maximumBlockSize <= 0)
        return;

    auto adapted = binauralresponses::read(responses, sampleRate);
    if (!adapted)
        return;

    binauralresponses::dropInaudibleTails(*adapted);
    convolver.prepare(*adapted, numCubeChannels, numEars, maximumBlockSize);
    isRendering = true;
}

void BinauralProcessor::releaseResources()
{
    reset();
}

void BinauralProcessor::reset()
{
    // A convolver that was never prepared is left untouched.
    if (isRendering)
        convolver.reset();
}

void BinauralProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // Too few channels also gives silence, since the convolver reads every cube channel.
    if (!isRendering || buffer.getNumChannels() < numCubeChannels)
    {
        buffer.clear();
        return;
    }

    // The ears are written over cube channels 0 and 1 once every cube sample of the call is read.
    convolver.process(buffer.getArrayOfReadPointers(), buffer.getArrayOfWritePointers(), buffer.getNumSamples());
}

bool BinauralProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    return layouts.getMainInputChannels() == numCubeChannels && layouts.getMainOutputChannels() == numEars;
}

} // namespace brisel
