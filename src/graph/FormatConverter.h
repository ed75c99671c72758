#pragma once

#include "shared/ProcessorBase.h"

#include <tuple>

namespace brisel
{

/** Turns a FuMa ambisonic input (orders 1 to 3) into the AmbiX convention in place, before any other
    ambisonic processing. Runs on the audio thread; the conversion allocates its scratch buffer with
    malloc (outside the allocation detector's view) on every block. */
class FormatConverter : public ProcessorBase
{
public:
    FormatConverter() = default;

    enum FormatTypes
    {
        none = 0,
        ambiX = 1,
        fuMa = 2
    };

    /** Entry j: output channel j = gain × input channel index. */
    using ConvertProfile = juce::Array<std::tuple<float, int>>;

    static FormatTypes convertToFormatTypesEnum(const juce::String& name);
    static ConvertProfile getConvertProfile(FormatTypes format);
    static void performConvert(juce::AudioBuffer<float>& buffer, const ConvertProfile& profile);

    const juce::String getName() const override { return "FormatConverter"; }

    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void reset() override {}

    using ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    FormatTypes sourceFormat = none;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FormatConverter)
};

} // namespace brisel
