/*
 * Renders headphone audio from the eight octacube channels by convolving each one with its
 * corner's two ear responses. The active MatrixConvolver is built from the embedded responses or
 * from a personal set. A replacement is built on the message thread, posted through the handover,
 * taken by processBlock and blended in by crossFade until it becomes the active convolver.
 * prepareToPlay rebuilds everything and discards any pending or running fade.
 */
#include "dsp/binaural/BinauralProcessor.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brisel
{

namespace
{
// Fills one table slot per cube channel from the embedded resources, in the order of
// binauralresponses::fileNames.
BinauralProcessor::ResponseTable lookUpEmbeddedResponses()
{
    BinauralProcessor::ResponseTable table;
    for (int k = 0; k < BinauralProcessor::numCubeChannels; ++k)
        table[std::size_t(k)] = getEmbeddedResource(binauralresponses::fileNames[k]);
    return table;
}
} // namespace

// Built once during static initialisation; default-constructed processors keep referring to it.
const BinauralProcessor::ResponseTable BinauralProcessor::irbinaries = lookUpEmbeddedResponses();

BinauralProcessor::BinauralProcessor(const ResponseTable& responsesToUse) : responses(responsesToUse) {}

BinauralProcessor::~BinauralProcessor() = default;

std::unique_ptr<MatrixConvolver> BinauralProcessor::makeConvolver(double sampleRate, int maximumBlockSize) const
{
    // A personal set always yields responses. The embedded table is read through
    // binauralresponses::read, whose empty optional makes this return null.
    auto adapted = personalSet != nullptr ? std::optional(personalSet->cubeResponsesAt(sampleRate))
                                          : binauralresponses::read(responses, sampleRate);
    if (!adapted)
        return nullptr;

    // Trimming the tails before prepare keeps the convolver from spending work on them.
    binauralresponses::dropInaudibleTails(*adapted);
    auto made = std::make_unique<MatrixConvolver>();
    made->prepare(*adapted, numCubeChannels, numEars, maximumBlockSize);
    return made;
}

void BinauralProcessor::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    // Everything from the last preparation is dropped before the arguments are checked. A zero
    // rate or block size therefore leaves no convolver, and processBlock outputs silence.
    setLatencySamples(0);
    handover.clear();
    incoming.reset();
    convolver.reset();
    preparedRate = 0.0;
    if (!(sampleRate > 0.0) || maximumBlockSize <= 0)
        return;

    convolver = makeConvolver(sampleRate, maximumBlockSize);
    fadeBuffer.setSize(numCubeChannels, maximumBlockSize);
    // At 48 kHz the fade lasts lround(0.05 · 48000) = 2400 samples. The floor of 1 keeps
    // crossFade's division defined at tiny rates.
    fadeLength = std::max(1, static_cast<int>(std::lround(crossFadeSeconds * sampleRate)));
    preparedRate = sampleRate;
    preparedBlockSize = maximumBlockSize;
}

void BinauralProcessor::usePersonalSet(std::shared_ptr<const PersonalResponseSet> set)
{
    // Passing the set already in use does nothing, so no convolver is rebuilt and no fade starts.
    if (set == personalSet)
        return;
    personalSet = std::move(set);
    // While unprepared, only the pointer changes, and the next prepareToPlay reads it. If building
    // fails, the set is still recorded but the current convolver keeps playing.
    if (preparedRate > 0.0)
        if (auto next = makeConvolver(preparedRate, preparedBlockSize))
            handover.post(std::move(next));
}

void BinauralProcessor::releaseResources()
{
    // The convolvers stay allocated; only their tails are cleared.
    reset();
}

void BinauralProcessor::reset()
{
    if (convolver != nullptr)
        convolver->reset();
    if (incoming != nullptr)
        incoming->reset();
}

std::size_t BinauralProcessor::getWorkingMemoryBytes() const noexcept
{
    return convolver != nullptr ? convolver->getWorkingMemoryBytes() : 0;
}

void BinauralProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // Also silent when the host gives fewer than eight channels.
    if (convolver == nullptr || buffer.getNumChannels() < numCubeChannels)
    {
        buffer.clear();
        return;
    }

    // A posted convolver is taken only when no fade is running, so a later post waits until the
    // current fade ends.
    if (incoming == nullptr)
        if (auto* next = handover.take())
        {
            incoming.reset(next);
            fadePosition = 0;
        }

    // The ears are written over cube channels 0 and 1 once every cube sample of the call is read.
    const auto numSamples = buffer.getNumSamples();
    for (int start = 0; start < numSamples;)
    {
        // Once a fade completes inside this call, incoming is null, and the rest of the block goes
        // straight through the new convolver.
        if (incoming == nullptr)
        {
            std::array<const float*, numCubeChannels> in{};
            std::array<float*, numEars> out{};
            for (int k = 0; k < numCubeChannels; ++k)
                in[std::size_t(k)] = buffer.getReadPointer(k, start);
            for (int ear = 0; ear < numEars; ++ear)
                out[std::size_t(ear)] = buffer.getWritePointer(ear, start);
            convolver->process(in.data(), out.data(), numSamples - start);
            return;
        }
        // fadeBuffer holds only maximumBlockSize samples, so a longer host block is faded in
        // pieces of that size.
        const auto chunk = std::min(numSamples - start, fadeBuffer.getNumSamples());
        crossFade(buffer, start, chunk);
        start += chunk;
    }
}

// Both convolutions hear the same input; the new one rises on a raised cosine while the old one falls, so
// the sum keeps the level of what both render alike.
void BinauralProcessor::crossFade(juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept
{
    std::array<const float*, numCubeChannels> in{}, fadeIn{};
    std::array<float*, numEars> out{}, fadeOut{};
    for (int k = 0; k < numCubeChannels; ++k)
    {
        // The input is copied first, because the old convolver writes the ears over cube channels
        // 0 and 1. The incoming convolver then reads its own copy and writes into fadeBuffer's
        // channels 0 and 1 the same way.
        fadeBuffer.copyFrom(k, 0, buffer, k, start, numSamples);
        in[std::size_t(k)] = buffer.getReadPointer(k, start);
        fadeIn[std::size_t(k)] = fadeBuffer.getReadPointer(k);
    }
    for (int ear = 0; ear < numEars; ++ear)
    {
        out[std::size_t(ear)] = buffer.getWritePointer(ear, start);
        fadeOut[std::size_t(ear)] = fadeBuffer.getWritePointer(ear);
    }
    convolver->process(in.data(), out.data(), numSamples);
    incoming->process(fadeIn.data(), fadeOut.data(), numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto phase = std::min(1.0, double(fadePosition + i) / fadeLength);
        // With fadeLength 2400, sample 600 gives a phase of 0.25 and a gain of about 0.146. The
        // phase is capped at 1, so samples past the end take the new output alone.
        const auto newGain = static_cast<float>(0.5 - 0.5 * std::cos(juce::MathConstants<double>::pi * phase));
        for (int ear = 0; ear < numEars; ++ear)
            out[std::size_t(ear)][i] += newGain * (fadeOut[std::size_t(ear)][i] - out[std::size_t(ear)][i]);
    }

    fadePosition += numSamples;
    if (fadePosition >= fadeLength)
    {
        // The old convolver goes to the handover instead of being deleted on the audio thread.
        handover.retire(convolver.release());
        convolver = std::move(incoming);
    }
}

bool BinauralProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // Only exactly eight inputs and two outputs are accepted.
    return layouts.getMainInputChannels() == numCubeChannels && layouts.getMainOutputChannels() == numEars;
}

} // namespace brisel
