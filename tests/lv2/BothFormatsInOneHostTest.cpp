// A host may load this plug-in's VST3 and LV2 libraries side by side, and unload either while the
// other plays on: each library keeps its code to itself and exports only its entry points.
#include "lv2/BuiltLv2Plugin.h"
#include "lv2/SettledRender.h"

#include "support/HostedPlugin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
using ::testing::IsSubsetOf;

juce::AudioBuffer<float> renderThroughVst3(const juce::AudioBuffer<float>& signal)
{
    auto vst3 =
        vantortest::loadBuiltPlugin(vantortest::settledRenderSampleRate, vantortest::settledRenderBlockSize);
    vst3->prepareToPlay(vantortest::settledRenderSampleRate, vantortest::settledRenderBlockSize);
    juce::MidiBuffer midi;
    return vantortest::renderSettled(
        [&](juce::AudioBuffer<float>& block) { vst3->processBlock(block, midi); }, 2, signal);
}

juce::AudioBuffer<float> renderThroughLv2(brisel::hosting::Lv2Instance& lv2,
                                          const juce::AudioBuffer<float>& signal)
{
    return vantortest::renderSettled(
        [&](juce::AudioBuffer<float>& block) { vantortest::processLv2Block(lv2, block); }, 2, signal);
}

bool audible(const juce::AudioBuffer<float>& output)
{
    return output.getMagnitude(0, output.getNumSamples()) > 0.01f;
}

// JUCE's VST3 hosting keeps a library loaded once it has been; lilv unloads the LV2 library with
// its world.
TEST(BothFormatsInOneHost, EachPlaysAfterTheOtherWasLoadedAndUnloadedAndBesideIt)
{
    vantortest::describeBuiltPlugin();
    {
        const vantortest::BuiltLv2World lv2World;
        vantortest::settleLv2(*lv2World.instantiate());
    }
    const auto signal = vantortest::makeComparisonSignal(4096);
    EXPECT_TRUE(audible(renderThroughVst3(signal)));

    const vantortest::BuiltLv2World lv2World;
    const auto lv2 = lv2World.instantiate();
    EXPECT_TRUE(audible(renderThroughLv2(*lv2, signal)));
    EXPECT_TRUE(audible(renderThroughVst3(signal)));
}

std::vector<std::string> exportedCodeAndData(const juce::File& library)
{
    juce::ChildProcess nm;
    if (!nm.start(juce::StringArray{"nm", "--dynamic", "--defined-only", "--format=just-symbols",
                                    library.getFullPathName()}))
        throw std::runtime_error("cannot run nm");
    std::vector<std::string> symbols;
    for (const auto& line : juce::StringArray::fromLines(nm.readAllProcessOutput()))
        // Linker-made markers and the standard library's own template code are no plug-in code.
        if (line.isNotEmpty() && !line.startsWith("_ZNSt") && !line.startsWith("_e") &&
            !line.startsWith("__bss"))
            symbols.push_back(line.toStdString());
    return symbols;
}

TEST(BothFormatsInOneHost, LibrariesExportOnlyTheirEntryPoints)
{
    const auto vst3Library = vantortest::getBuiltVst3Bundle()
                                 .getChildFile("Contents/x86_64-linux")
                                 .findChildFiles(juce::File::findFiles, false, "*.so");
    ASSERT_EQ(vst3Library.size(), 1);
    EXPECT_THAT(exportedCodeAndData(vst3Library[0]),
                IsSubsetOf({"GetPluginFactory", "ModuleEntry", "ModuleExit"}));

    const auto lv2Library =
        juce::File(VANTOR_LV2_BUNDLE_DIR).findChildFiles(juce::File::findFiles, false, "*.so");
    ASSERT_EQ(lv2Library.size(), 1);
    EXPECT_THAT(exportedCodeAndData(lv2Library[0]), IsSubsetOf({"lv2_descriptor", "lv2ui_descriptor"}));
}

} // namespace
