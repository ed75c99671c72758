#pragma once

// Renders the eight octacube channels to a loudspeaker layout through ambisonics: an order-7 encoder
// truncated to "TranscodingOrder", then the layout's AllRAD (or mono/stereo mid/side) decoder. An order
// change fades out one block and fades in the next. Built and prepared on the message thread;
// processBlock on the audio thread.

#include "dsp/ambisonics/AmbisonicDecoder.h"
#include "dsp/ambisonics/AmbisonicEncoder.h"
#include "shared/ChannelConfig.h"
#include "shared/ParameterHandle.h"
#include "shared/ProcessorBase.h"

namespace brisel
{

class AmbisonicTranscoder : public ProcessorBase
{
public:
    /** The provider is not owned and must outlive the transcoder. */
    AmbisonicTranscoder(const IParameterValueProvider& provider, SpeakerLayout::ID outputLayout);

    /** Switches encoder and decoder to the first (order + 1)^2 ambisonic channels; nothing is rebuilt. */
    void setTranscodingOrder(int order);

    /** Also takes the order the parameter asks for now, without the order-change fade. */
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    /** Takes the order the parameter asks for now, without the order-change fade. */
    void reset() override;

    using ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    bool isBusesLayoutSupported(const BusesLayout&) const override { return true; }

private:
    enum FadeState
    {
        steady = 0,
        fadeInNext = 1,
        orderChangePending = 2
    };

    int readOrder() const;
    void takeCurrentOrder();
    void renderInnerChain(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    FadeState fadeState = steady;
    int lastOrder = 0;
    const ParameterHandle orderParameter;
    AmbisonicEncoder encoder;
    AmbisonicDecoder decoder;
    int numOutputChannels;
    juce::AudioBuffer<float> ambisonicBuffer; // the order-7 signal between encoder and decoder
    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AmbisonicTranscoder)
};

} // namespace brisel
