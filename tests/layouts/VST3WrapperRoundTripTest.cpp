// End to end against JUCE's own VST3 client buffer code: a fake host block goes through
// JUCE's ClientBufferMapperData / ClientRemappedBuffer (juce_VST3Common.h, the code the VST3 wrapper
// runs in process()), then through RestoreChannelMapping. Position v of the restored view must hold
// host input channel v, and what is written at position v must reach host output channel v.
// clang-format off
// The order of these includes matters (as in juce_VST3_Wrapper.cpp).
#include <juce_core/system/juce_TargetPlatform.h>
#include <juce_core/system/juce_CompilerWarnings.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include "BusTestProcessor.h"

#include "layouts/RestoreChannelMapping.h"
#include "layouts/VST3InputChannelMapping.h"

#include <juce_audio_processors/utilities/juce_FlagCache.h>
#include <juce_audio_processors/format_types/juce_VST3Common.h>
// clang-format on

#include <gtest/gtest.h>

#include <iostream>

namespace
{
using juce::AudioChannelSet;

void roundTrip(const AudioChannelSet& layout)
{
    constexpr int numSamples = 16;
    const int numChannels = layout.size();

    layoutstest::BusTestProcessor processor(layout, layout);
    brisel::RestoreChannelMapping restore;
    restore.prepare(&processor);

    // The wrapper's bus maps, built as ClientBufferMapper::updateFromProcessor builds them.
    std::vector<juce::DynamicChannelMapping> inputMap{
        juce::DynamicChannelMapping(*processor.getBus(true, 0))};
    std::vector<juce::DynamicChannelMapping> outputMap{
        juce::DynamicChannelMapping(*processor.getBus(false, 0))};
    inputMap[0].setHostActive(true);
    outputMap[0].setHostActive(true);

    // Host buffers in VST3 order: host input channel v holds the value v.
    juce::AudioBuffer<float> hostIn(numChannels, numSamples), hostOut(numChannels, numSamples);
    for (int v = 0; v < numChannels; ++v)
        juce::FloatVectorOperations::fill(hostIn.getWritePointer(v), (float)v, numSamples);
    hostOut.clear();

    std::vector<float*> inPointers(hostIn.getArrayOfWritePointers(),
                                   hostIn.getArrayOfWritePointers() + numChannels);
    std::vector<float*> outPointers(hostOut.getArrayOfWritePointers(),
                                    hostOut.getArrayOfWritePointers() + numChannels);

    Steinberg::Vst::AudioBusBuffers inBus{}, outBus{};
    inBus.numChannels = numChannels;
    inBus.channelBuffers32 = inPointers.data();
    outBus.numChannels = numChannels;
    outBus.channelBuffers32 = outPointers.data();

    Steinberg::Vst::ProcessData data{};
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    data.numSamples = numSamples;
    data.numInputs = 1;
    data.inputs = &inBus;
    data.numOutputs = 1;
    data.outputs = &outBus;

    juce::ClientBufferMapperData<float> mapperData;
    mapperData.prepare(numChannels, numSamples);

    {
        juce::ClientRemappedBuffer<float> remapped(mapperData, &inputMap, &outputMap, data);
        ASSERT_EQ(remapped.buffer.getNumChannels(), numChannels);

        auto view = restore.getMappingRestoredBuffer(remapped.buffer);
        ASSERT_EQ(view.getNumChannels(), numChannels);

        for (int v = 0; v < numChannels; ++v)
        {
            EXPECT_EQ(view.getSample(v, 0), (float)v) << "input position " << v;
            juce::FloatVectorOperations::fill(view.getWritePointer(v), 100.0f + (float)v, numSamples);
        }
    } // ClientRemappedBuffer copies JUCE's channels to the host outputs here

    for (int v = 0; v < numChannels; ++v)
        EXPECT_EQ(hostOut.getSample(v, numSamples - 1), 100.0f + (float)v) << "output position " << v;
}

TEST(VST3WrapperRoundTrip, HostOrderIsRestored)
{
    const std::pair<const char*, AudioChannelSet> layouts[] = {
        {"mono", AudioChannelSet::mono()},
        {"stereo", AudioChannelSet::stereo()},
        {"LCR", AudioChannelSet::createLCR()},
        {"5.1", AudioChannelSet::create5point1()},
        {"7.0", AudioChannelSet::create7point0()},
        {"7.1", AudioChannelSet::create7point1()},
        {"7.1.2", AudioChannelSet::create7point1point2()},
        {"7.1.4", AudioChannelSet::create7point1point4()},
        {"7.1.6", AudioChannelSet::create7point1point6()},
        {"ambisonic 1", AudioChannelSet::ambisonic(1)},
        {"ambisonic 2", AudioChannelSet::ambisonic(2)},
        {"ambisonic 3", AudioChannelSet::ambisonic(3)},
    };
    for (const auto& [name, layout] : layouts)
    {
        SCOPED_TRACE(name);
        roundTrip(layout);
    }
}

TEST(VST3WrapperRoundTrip, EveryLayoutJuceNamesUpToSixteenChannels)
{
    // Every layout the wrapper can hold as a bus (round trip through a VST3 arrangement).
    int tested = 0;
    for (int n = 1; n <= 16; ++n)
        for (const auto& layout : AudioChannelSet::channelSetsWithNumberOfChannels(n))
        {
            if (!juce::hasVst3SpeakerForEveryChannel(layout))
                continue; // JUCE's own wrapper code is undefined for these
            const auto arrangement = juce::getVst3SpeakerArrangement(layout);
            if (juce::getChannelSetForSpeakerArrangement(arrangement) != layout)
                continue;
            SCOPED_TRACE(layout.getDescription().toStdString());
            roundTrip(layout);
            ++tested;
        }
    EXPECT_GE(tested, 20);
}

} // namespace
