#pragma once

// Decodes an ambisonic signal (ACN, orders 1 to 7) to the feeds of one loudspeaker layout by a fixed
// gain matrix, after scaling W by the "Density" level. Constructed and given its order on the message
// thread; processBlock (and the transcoder's setAmbisonicOrder) run on the audio thread.

#include "dsp/ambisonics/DecoderMatrixLookup.h"
#include "shared/ChannelConfig.h"
#include "shared/ParameterHandle.h"
#include "shared/ProcessorBase.h"

#include <atomic>

namespace brisel
{

class AmbisonicDecoder : public ProcessorBase
{
public:
    enum Method : int
    {
        sampling = 0,
        allrad = 1
    };

    /** The provider is not owned and must outlive the decoder. Starts at order 0 (W only). */
    AmbisonicDecoder(const IParameterValueProvider& provider, SpeakerLayout::ID layout, Method method);

    int getAmbisonicOrder() const { return order.load(); }
    /** Uses the first (order + 1)^2 rows of the layout's table from the next block on. Swaps a view
        only: call it from the thread that runs processBlock, or before processing starts. */
    void setAmbisonicOrder(int newOrder);

    const juce::String getName() const override { return "AmbisonicDecoder"; }
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}

    using ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void reset() override {}

    /** An ambisonic input of order 1 or more, and an output channel count that some decodable layout
        has. */
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

private:
    void selectMatrix(int newOrder);

    juce::SmoothedValue<float> wGain{1.0f}; // no ramp length: a new level applies at once
    std::atomic<int> order{0};
    DecoderMatrixView matrix;
    SpeakerLayout::ID layout;
    Method method;
    const ParameterHandle wChannelGainDecibels;
    juce::AudioBuffer<float> workBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AmbisonicDecoder)
};

} // namespace brisel
