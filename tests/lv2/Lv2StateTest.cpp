// State through LV2: a state saved through the plug-in's state interface, as a host keeps it in a
// session, restores byte for byte in a fresh instance, which then reports the restored values.
#include "lv2/BuiltLv2Plugin.h"

#include "shared/ParameterIds.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
namespace ids = brisel::ParameterIds;

class Lv2State : public ::testing::Test
{
protected:
    void runOneBlock(brisel::hosting::Lv2Instance& instance)
    {
        juce::AudioBuffer<float> block(2, 512);
        block.clear();
        vantortest::processLv2Block(instance, block);
    }

    const vantortest::BuiltLv2World lv2;
};

TEST_F(Lv2State, SavedStateRestoresByteForByteInAFreshInstance)
{
    auto original = lv2.instantiate();
    vantortest::setLv2ParameterText(*original, lv2.description, ids::outputChannelConfig, "Stereo");
    vantortest::setLv2ParameterText(*original, lv2.description, ids::panner3DX, "2.5");
    vantortest::setLv2ParameterText(*original, lv2.description, ids::masterGain, "-6");
    runOneBlock(*original);
    const auto saved = original->saveState();

    auto fresh = lv2.instantiate();
    const auto defaults = fresh->saveState();
    ASSERT_NE(saved, defaults);

    fresh->restoreState(saved);
    // The plug-in may finish restoring on its own message thread; a host keeps playing meanwhile.
    vantortest::pumpMessagesUntil(
        [&]
        {
            runOneBlock(*fresh);
            return fresh->saveState() != defaults;
        },
        2000);
    EXPECT_EQ(fresh->saveState(), saved);

    runOneBlock(*fresh);
    const auto& reported = fresh->getReportedParameters();
    const auto valueOf = [&](const juce::String& id)
    {
        const auto found = reported.find(vantortest::lv2ParameterUri(id));
        return found != reported.end() ? found->second : std::numeric_limits<float>::quiet_NaN();
    };
    EXPECT_FLOAT_EQ(valueOf(ids::panner3DX), 2.5f);
    EXPECT_FLOAT_EQ(valueOf(ids::masterGain), -6.0f);
    EXPECT_EQ(valueOf(ids::outputChannelConfig),
              lv2.description.findParameter(vantortest::lv2ParameterUri(ids::outputChannelConfig))
                  ->valueOfChoice("Stereo"));
    vantortest::settleLv2(*original);
    vantortest::settleLv2(*fresh);
}

TEST_F(Lv2State, TextThatIsNoStateIsRefusedByTheHost)
{
    auto instance = lv2.instantiate();
    const auto before = instance->saveState();
    EXPECT_THROW(instance->restoreState("this is not turtle"), std::runtime_error);
    EXPECT_EQ(instance->saveState(), before);
    vantortest::settleLv2(*instance);
}

} // namespace
