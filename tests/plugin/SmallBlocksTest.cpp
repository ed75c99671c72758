// The whole processor prepared for live monitoring's small host blocks: blocks of 1, 17, 31 and 64
// samples in turns play what whole 64-sample blocks play, for every output, and its audio thread never
// uses the heap.
#include "plugin/PluginProcessor.h"
#include "shared/threading/MemoryAllocationDetector.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using brisel::ScopedMemoryAllocationDetector;
using brisel::VantorAudioProcessor;

constexpr double preparedRate = 48000.0;
constexpr int preparedBlockSize = 64;
constexpr int length = 9600; // 200 ms: the panner's ramps, the convolution's tail levels and the meters' window

void choose(VantorAudioProcessor& processor, const juce::String& id, const juce::String& label)
{
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter); withId->paramID == id)
            parameter->setValueNotifyingHost(parameter->getValueForText(label));
}

juce::AudioBuffer<float> stereoNoise()
{
    juce::Random random(17);
    juce::AudioBuffer<float> noise(2, length);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            noise.setSample(channel, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
    return noise;
}

/** A fresh processor for the output layout, prepared for 64-sample blocks, fed the noise in blocks of
    the given lengths in turns; in place, as a host does. */
juce::AudioBuffer<float> render(const juce::String& output, const std::vector<int>& blockLengths)
{
    VantorAudioProcessor processor;
    choose(processor, "InputChannelConfig", "Stereo");
    choose(processor, "OutputChannelConfig", output);
    processor.setRateAndBufferSizeDetails(preparedRate, preparedBlockSize);
    processor.prepareToPlay(preparedRate, preparedBlockSize);
    vantortest::flushMessageQueue();

    auto signal = stereoNoise();
    juce::MidiBuffer midi;
    std::size_t next = 0;
    for (int start = 0; start < length;)
    {
        const auto count = std::min(blockLengths[next++ % blockLengths.size()], length - start);
        juce::AudioBuffer<float> block(signal.getArrayOfWritePointers(), 2, start, count);
        processor.processBlock(block, midi);
        start += count;
    }
    return signal;
}

class SmallBlocks : public ::testing::TestWithParam<const char*>
{
};

TEST_P(SmallBlocks, UnevenBlocksBelowThePreparedSizePlayAsWholeOnesWithoutHeapUse)
{
    const auto whole = render(GetParam(), {preparedBlockSize});

    const auto warningsBefore = ScopedMemoryAllocationDetector::getNumberOfWarnings();
    const auto uneven = render(GetParam(), {1, 17, 31, 64, 5, 64, 2});
    EXPECT_EQ(ScopedMemoryAllocationDetector::getNumberOfWarnings(), warningsBefore) << "the audio thread allocated";

    const auto peak = whole.getMagnitude(0, length);
    ASSERT_GT(peak, 0.1f);
    auto difference = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            difference = std::max(difference, std::abs(uneven.getSample(channel, i) - whole.getSample(channel, i)));
    EXPECT_LE(difference, 1.0e-5f * peak);
}

std::string outputName(const ::testing::TestParamInfo<const char*>& info)
{
    return juce::String(info.param).retainCharacters("BinauralHPLStereoMono").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryOutput, SmallBlocks, ::testing::Values("Binaural(HPL)", "Stereo", "Mono"), outputName);

} // namespace
