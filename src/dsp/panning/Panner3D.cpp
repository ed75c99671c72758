/*
 * Pans up to maxNumSources input channels onto the cube's speaker channels, each through its own
 * SinglePanner3D, and sums them into the output. Each block reads the source positions from the
 * state provider, turns them against the listener's head when tracking is followed, and picks the
 * head-motion gain ramp when the head turned. prepareToPlay and reset place every panner at the
 * current positions before the first block; processBlock then renders in pieces no longer than the
 * prepared buffers.
 */
#include "Panner3D.h"

#include "shared/ChannelConfig.h"

#include <algorithm>

namespace brisel
{
namespace
{
constexpr int numCubeChannels = static_cast<int>(octacube_defs::numSpeakers);
// Buffer size until prepareToPlay sets the host's maximum.
constexpr int initialBlockSize = 512;
} // namespace

Panner3D::Panner3D(const IProcessorStateProvider& stateProvider, HeadTracking tracking)
    : provider(stateProvider), sourceBuffer(numCubeChannels, initialBlockSize),
      mixBuffer(numCubeChannels, initialBlockSize)
{
    // Without a follower, turnAgainstHead leaves positions unchanged and always returns the
    // group-motion ramp.
    if (tracking == HeadTracking::followed)
        headFollower.emplace(provider);

    const auto& params = provider.getDistanceAttenuationParams();
    panners.reserve(maxNumSources);
    // One panner per possible source, each with its own distance-attenuation parameters, all made
    // here rather than during processing.
    for (size_t i = 0; i < maxNumSources; ++i)
        panners.push_back(std::make_unique<SinglePanner3D<float>>(params.at(i)));

    // Reserved so that refilling it in processBlock with up to maxNumSources positions fits the
    // existing capacity.
    positions.reserve(maxNumSources);
}

void Panner3D::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    // A block size of 0 or less still gets one-sample buffers, so the piece loop in processBlock
    // always advances.
    const auto capacity = std::max(1, maximumBlockSize);
    sourceBuffer.setSize(numCubeChannels, capacity);
    mixBuffer.setSize(numCubeChannels, capacity);

    const juce::dsp::ProcessSpec spec{sampleRate, static_cast<juce::uint32>(capacity),
                                      static_cast<juce::uint32>(numCubeChannels)};
    placeSourcesAtCurrentPositions();
    for (auto& panner : panners)
        panner->prepare(spec);
}

void Panner3D::reset()
{
    placeSourcesAtCurrentPositions();
    for (auto& panner : panners)
        panner->reset();
}

void Panner3D::placeSourcesAtCurrentPositions()
{
    // The first block after a start already pans to where the parameters put the sources; a ramp from
    // the origin would smear every bounce's first 50 ms.
    std::vector<juce::Vector3D<double>> current;
    provider.getSourceGroupPositionListNonRealtime(current);
    turnAgainstHead(current);
    // Only as many panners as there are positions are placed; the rest keep their earlier
    // position.
    for (size_t i = 0; i < std::min(current.size(), panners.size()); ++i)
        panners[i]->setPosition(static_cast<float>(current[i].x), static_cast<float>(current[i].y),
                                static_cast<float>(current[i].z));
}

void Panner3D::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    positions.clear();
    provider.getSourceGroupPositionListRealtime(positions);
    // Called once per block, so the head orientation is read once per block.
    const auto ramp = turnAgainstHead(positions);

    // Sources beyond the input channels, the positions or the panners are left silent.
    const auto numSources =
        std::min({static_cast<size_t>(buffer.getNumChannels()), positions.size(), panners.size()});
    for (size_t i = 0; i < numSources; ++i)
    {
        const auto& p = positions[i];
        panners[i]->setPosition(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                                ramp);
    }

    // A host block longer than announced is rendered in prepared-size pieces rather than overrunning.
    const auto capacity = mixBuffer.getNumSamples();
    // With a capacity of 512, a 1200-sample block is rendered as pieces of 512, 512 and 176
    // samples.
    for (int start = 0; start < buffer.getNumSamples(); start += capacity)
        renderSources(buffer, start, std::min(capacity, buffer.getNumSamples() - start), numSources);
}

GainRamp Panner3D::turnAgainstHead(std::vector<juce::Vector3D<double>>& list)
{
    if (!headFollower)
        return GainRamp::groupMotion;
    return headFollower->turnAgainstHead(list) ? GainRamp::headMotion : GainRamp::groupMotion;
}

void Panner3D::renderSources(juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                             size_t numSources)
{
    const auto length = static_cast<size_t>(numSamples);
    juce::dsp::AudioBlock<float> mix(mixBuffer.getArrayOfWritePointers(), numCubeChannels, 0, length);
    juce::dsp::AudioBlock<float> source(sourceBuffer.getArrayOfWritePointers(), numCubeChannels, 0, length);

    // When there are no sources, nothing overwrites the mix, which would still hold the last
    // block; clearing it makes the output silent.
    if (numSources == 0)
        mix.clear();

    for (size_t i = 0; i < numSources; ++i)
    {
        const juce::dsp::AudioBlock<const float> input(buffer.getArrayOfReadPointers() + i, 1,
                                                       static_cast<size_t>(startSample), length);
        // The first source renders straight into the mix; the others are added to it.
        auto& output = i == 0 ? mix : source;
        panners[i]->process(juce::dsp::ProcessContextNonReplacing<float>(input, output));
        if (i > 0)
            mix.add(source);
    }

    // Channels beyond the cube would otherwise keep their input.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        // Output is copied back only after every source of this piece has read its input, since
        // input and output share the same buffer.
        if (channel < numCubeChannels)
            buffer.copyFrom(channel, startSample, mixBuffer, channel, 0, numSamples);
        else
            buffer.clear(channel, startSample, numSamples);
    }
}

bool Panner3D::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // Accepts any input channel count SpeakerLayout allows, but only the cube's exact channel
    // count on the output.
    return SpeakerLayout::isAvailableChannels(layouts.getMainInputChannels()) &&
           layouts.getMainOutputChannels() == numCubeChannels;
}

} // namespace brisel
