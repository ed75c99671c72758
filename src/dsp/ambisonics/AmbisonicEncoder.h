#pragma once

// Encodes the eight octacube channels into ambisonics of order 0 to 7 (convention in SHEval.h): each
// cube channel is a plane wave from its cube corner. Gains are computed on the message thread when a
// bus layout is applied; processBlock and setAmbisonicOrder belong to the audio thread.

#include "shared/ProcessorBase.h"

#include <memory>
#include <vector>

namespace brisel
{

class AmbisonicEncoder : public ProcessorBase
{
public:
    /** The harmonic gains of each input channel's direction, one entry per input channel. */
    struct SourceDirectionInfoSet
    {
        struct Info
        {
            std::vector<double> gains; // ACN order, (bus order + 1)^2 values
        };

        /** Drops entries beyond n or appends empty ones up to n. */
        void setChannelCount(int n);

        std::vector<std::unique_ptr<Info>> infos;
    };

    AmbisonicEncoder();

    const juce::String getName() const override { return "AmbisonicEncoder"; }
    /** Sizes the work buffer for the larger of the current order and the order of the output bus, so
        a later setAmbisonicOrder up to the bus order needs no new preparation. */
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}

    using ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void reset() override {}

    /** Eight inputs (the cube) and an ambisonic output (49 or 64 discrete channels count as order 6
        or 7). */
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    int getAmbisonicOrder() const { return order; }
    /** Takes effect at the next block; orders above the bus order use only the gains that exist. */
    void setAmbisonicOrder(int newOrder) { order = newOrder; }

protected:
    /** Recomputes the cube gains for the order of the new output bus (message thread). */
    bool applyBusLayouts(const BusesLayout& layouts) override;

private:
    int computedChannelCount() const;

    int order = 0;
    juce::AudioBuffer<float> workBuffer;
    std::unique_ptr<SourceDirectionInfoSet> directions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AmbisonicEncoder)
};

} // namespace brisel
