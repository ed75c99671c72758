#pragma once

// The graph node that renders every input channel as a point source onto the eight octacube channels.
// Created with the graph on the message thread; prepareToPlay and processBlock on the audio thread,
// which reads the source positions, the distance records and the head orientation of the state
// controller without blocking.

#include "dsp/panning/HeadFollower.h"
#include "dsp/panning/SinglePanner3D.h"
#include "shared/IProcessorStateProvider.h"
#include "shared/ProcessorBase.h"
#include "shared/SceneGeometry.h"

#include <memory>
#include <optional>
#include <vector>

namespace brisel
{

class Panner3D : public ProcessorBase
{
public:
    /** One panner per possible source. */
    static constexpr size_t maxNumSources = scene::maxNumSources;

    /** Whether the sources stay in place when the listener's head turns (headphone outputs). */
    enum class HeadTracking
    {
        ignored,
        followed
    };

    /** Panner i is bound to distance record i; the provider must outlive the node. A panner that
        follows the head turns every source position by the inverse of the head orientation, around
        the listener, before panning it. */
    explicit Panner3D(const IProcessorStateProvider& provider, HeadTracking headTracking = HeadTracking::ignored);

    /** Also puts every source where the position list has it now, without a ramp. Control or message
        thread, never during processBlock. */
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}

    /** Input: one source per channel, in the order of the position list. Output: the cube channels in
        channels 0 to 7; any further channel is cleared. */
    using ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Puts every source where the position list has it now, without a ramp, and clears the filters.
        Control thread, never during processBlock. */
    void reset() override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

private:
    /** Gain targets from the current positions; off the audio thread. */
    void placeSourcesAtCurrentPositions();
    void renderSources(juce::AudioBuffer<float>& buffer, int startSample, int numSamples, size_t numSources);
    /** Turns the positions against the head, if it is followed and tracked; returns the ramp the
        panners take to the new gains. */
    GainRamp turnAgainstHead(std::vector<juce::Vector3D<double>>& list);

    const IProcessorStateProvider& provider;
    std::vector<std::unique_ptr<SinglePanner3D<float>>> panners;
    juce::AudioBuffer<float> sourceBuffer;
    juce::AudioBuffer<float> mixBuffer;
    std::vector<juce::Vector3D<double>> positions;
    std::optional<HeadFollower> headFollower; // on the headphone output

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Panner3D)
};

} // namespace brisel
