// lilv finds the built LV2 bundle under the plug-in's own URI and describes it as the VST3 build is
// described: the same name, vendor, version and parameters, on stereo ports with the control atom
// ports and the features a host must supply. lilv's own command-line tools agree. The bundle carries
// the help button's quick-start page as the VST3 bundle does.
#include "lv2/BuiltLv2Plugin.h"

#include "support/HostedPlugin.h"
#include "ui/views/widgets/QuickStartPage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace
{
using brisel::hosting::Lv2PortInfo;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

class Lv2Description : public ::testing::Test
{
protected:
    const vantortest::BuiltLv2World lv2;
    const brisel::hosting::Lv2PluginDescription& description = lv2.description;
};

TEST_F(Lv2Description, TheBundleHoldsOnePluginUnderItsOwnUri)
{
    EXPECT_THAT(lv2.world.listPlugins(), ElementsAre(vantortest::builtLv2Uri));
}

TEST_F(Lv2Description, IdentityMatchesTheVst3Build)
{
    const auto vst3 = vantortest::describeBuiltPlugin();
    EXPECT_EQ(description.name, "Vantor Pocket");
    EXPECT_EQ(description.vendor, "Brisel");
    EXPECT_EQ(description.version, VANTOR_VERSION_STRING);
    EXPECT_EQ(description.name, vst3.name.toStdString());
    EXPECT_EQ(description.vendor, vst3.manufacturerName.toStdString());
    EXPECT_EQ(description.version, vst3.version.toStdString());
}

TEST_F(Lv2Description, TheHelpButtonsQuickStartPageLiesBesideTheLibraryAsInTheVst3Bundle)
{
    // The help button looks beside the running library (and in a VST3 bundle's Resources).
    const juce::File bundle(lv2.world.bundleDirectoryOf(vantortest::builtLv2Uri));
    const auto lv2Page = bundle.getChildFile(brisel::quickStartFileName);
    const auto vst3Page = vantortest::getBuiltVst3Bundle()
                              .getChildFile("Contents/Resources")
                              .getChildFile(brisel::quickStartFileName);
    ASSERT_TRUE(lv2Page.existsAsFile()) << lv2Page.getFullPathName();
    ASSERT_TRUE(vst3Page.existsAsFile()) << vst3Page.getFullPathName();
    EXPECT_EQ(lv2Page.loadFileAsString(), vst3Page.loadFileAsString());
    EXPECT_TRUE(lv2Page.loadFileAsString().contains("Vantor Pocket: quick start"));
}

TEST_F(Lv2Description, StereoInAndOutWithControlAtomPorts)
{
    int audioIn = 0, audioOut = 0, atomIn = 0, atomOut = 0;
    for (const auto& port : description.ports)
    {
        ASSERT_NE(port.type, Lv2PortInfo::Type::other) << port.symbol;
        if (port.type == Lv2PortInfo::Type::audio)
            ++(port.isInput ? audioIn : audioOut);
        if (port.type == Lv2PortInfo::Type::atom)
            ++(port.isInput ? atomIn : atomOut);
    }
    EXPECT_EQ(audioIn, 2);
    EXPECT_EQ(audioOut, 2);
    EXPECT_EQ(atomIn, 1);
    EXPECT_EQ(atomOut, 1);
    EXPECT_THAT(description.requiredFeatures,
                UnorderedElementsAre("http://lv2plug.in/ns/ext/urid#map",
                                     "http://lv2plug.in/ns/ext/options#options",
                                     "http://lv2plug.in/ns/ext/buf-size#boundedBlockLength"));
}

// The VST3 host sees the wrapper's own bypass as well; LV2 has its enabled port for that.
TEST_F(Lv2Description, ParametersAreTheVst3ParametersWithTheirRangesAndChoices)
{
    auto vst3 = vantortest::loadBuiltPlugin();
    std::vector<std::string> vst3Names;
    for (auto* parameter : vst3->getParameters())
        if (parameter != vst3->getBypassParameter())
            vst3Names.push_back(parameter->getName(1024).toStdString());

    std::vector<std::string> lv2Names;
    for (const auto& parameter : description.parameters)
        lv2Names.push_back(parameter.label);
    EXPECT_THAT(lv2Names, UnorderedElementsAreArray(vst3Names));

    const auto* output = description.findParameter(vantortest::lv2ParameterUri("OutputChannelConfig"));
    ASSERT_NE(output, nullptr);
    auto& vst3Output = vantortest::findParameter(*vst3, "OutputChannelConfig");
    ASSERT_EQ(output->scalePoints.size(), static_cast<size_t>(vst3Output.getNumSteps()));
    // In the VST3's order; JUCE writes the points' values normalised, with six digits.
    const auto lastStep = static_cast<float>(output->scalePoints.size() - 1);
    for (size_t step = 0; step < output->scalePoints.size(); ++step)
    {
        const auto normalised = static_cast<float>(step) / lastStep;
        EXPECT_EQ(output->scalePoints[step].first, vst3Output.getText(normalised, 1024).toStdString());
        EXPECT_NEAR(output->scalePoints[step].second, normalised, 1e-6f);
    }
    EXPECT_EQ(output->valueOfChoice("Binaural(HPL)"), output->defaultValue);

    const auto* x = description.findParameter(vantortest::lv2ParameterUri("Panner3D_X"));
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(x->scalePoints.empty());
    EXPECT_LT(x->minimum, 0.0f);
    EXPECT_GT(x->maximum, 0.0f);
    EXPECT_EQ(x->defaultValue, 0.0f);
}

juce::String runTool(const char* tool, const juce::String& argument)
{
    // The search path holds the build's bundle only, whatever the user has installed.
    setenv("LV2_PATH", vantortest::getBuiltLv2SearchPath().c_str(), 1);
    juce::ChildProcess child;
    juce::StringArray command{tool};
    if (argument.isNotEmpty())
        command.add(argument);
    if (!child.start(command))
        throw std::runtime_error(std::string("cannot run ") + tool);
    auto output = child.readAllProcessOutput();
    EXPECT_EQ(child.getExitCode(), 0u) << tool;
    return output;
}

TEST(Lv2Tools, ListAndDescribeThePlugin)
{
    EXPECT_EQ(runTool(VANTOR_LV2LS, {}).trim().toStdString(), vantortest::builtLv2Uri);

    const auto info = runTool(VANTOR_LV2INFO, vantortest::builtLv2Uri).toStdString();
    EXPECT_THAT(info, HasSubstr("Name:              Vantor Pocket"));
    EXPECT_THAT(info, HasSubstr("Author:            Brisel"));
    EXPECT_THAT(info, HasSubstr("Audio"));
}

} // namespace
