// Which controls apply, for every kind of input and output layout, including those the product does
// not offer yet (ambisonic input, speaker layouts with height).
#include "state/ParameterAvailability.h"
#include "shared/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
namespace Ids = brisel::ParameterIds;
using brisel::SpeakerLayout;

// Each row pairs an input and an output layout with the expected availability of six groups of
// controls: position covers X, Y and Z, widthDepth covers width and depth, rotation covers yaw,
// pitch and roll, and density is checked through the wChannelGain parameter.
struct AvailabilityCase
{
    SpeakerLayout::ID input, output;
    // The field order here is the order of the flags in each table row below; swapping two fields
    // silently swaps what every row expects.
    bool position, widthDepth, height, rotation, transcodingOrder, density;
};

class ParameterAvailability : public ::testing::TestWithParam<AvailabilityCase>
{
};

// Every parameter in a group must agree with its one flag, so a layout can never enable, for
// example, yaw alone without pitch and roll.
TEST_P(ParameterAvailability, FollowsTheLayouts)
{
    const auto& c = GetParam();
    // Availability depends only on the parameter ID and this input/output pair, so each case needs
    // no processor or saved state.
    const brisel::ChannelIO layouts{c.input, c.output};
    auto available = [&](const juce::String& id) { return brisel::isParameterAvailableFor(id, layouts); };

    EXPECT_EQ(available(Ids::panner3DX), c.position);
    EXPECT_EQ(available(Ids::panner3DY), c.position);
    EXPECT_EQ(available(Ids::panner3DZ), c.position);
    EXPECT_EQ(available(Ids::width), c.widthDepth);
    EXPECT_EQ(available(Ids::depth), c.widthDepth);
    EXPECT_EQ(available(Ids::height), c.height);
    EXPECT_EQ(available(Ids::panner3DYaw), c.rotation);
    EXPECT_EQ(available(Ids::panner3DPitch), c.rotation);
    EXPECT_EQ(available(Ids::panner3DRoll), c.rotation);
    EXPECT_EQ(available(Ids::transcodingOrder), c.transcodingOrder);
    EXPECT_EQ(available(Ids::wChannelGain), c.density);
    // These three are expected to be available for every row, whatever the layouts, unlike the six
    // groups above.
    EXPECT_TRUE(available(Ids::masterGain));
    EXPECT_TRUE(available(Ids::distanceGainAttStart));
    EXPECT_TRUE(available(Ids::inputChannelConfig));
}

using L = SpeakerLayout;
// In these rows, transcoding order is on only for mono, stereo and 5.1 outputs. Density is on for
// those outputs and for every first-order ambisonic input. Ambisonic inputs never get position or
// width/depth, but they always keep rotation. Height is on only for the inputs listed with it. The
// last two rows use IDs reached by casting integers, with the flags given as expected.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ParameterAvailability,
    ::testing::Values(
        // in, out: position, width/depth, height, rotation, transcoding order, density
        AvailabilityCase{L::monoInput, L::binaural, true, false, false, false, false, false},
        AvailabilityCase{L::monoInput, L::stereo, true, false, false, false, true, true},
        AvailabilityCase{L::stereo, L::binaural, true, true, false, true, false, false},
        AvailabilityCase{L::monoInput, L::binauralHrtf, true, false, false, false, false, false},
        AvailabilityCase{L::stereo, L::binauralHrtf, true, true, false, true, false, false},
        AvailabilityCase{L::stereo, L::mono, true, true, false, true, true, true},
        AvailabilityCase{L::stereo, L::cube8ch, true, true, false, true, false, false},
        AvailabilityCase{L::stereo, L::ambisonic3rd, true, true, false, true, false, false},
        AvailabilityCase{L::surround7_1_4, L::surround5_1, true, true, true, true, true, true},
        AvailabilityCase{L::cube8ch, L::binaural, true, true, true, true, false, false},
        AvailabilityCase{L::surround22_2, L::stereo, true, true, true, true, true, true},
        AvailabilityCase{L::surround5_1, L::stereo, true, true, false, true, true, true},
        AvailabilityCase{L::ambisonic1st, L::stereo, false, false, false, true, false, true},
        AvailabilityCase{L::ambisonic1stFuMa, L::binaural, false, false, false, true, false, true},
        AvailabilityCase{L::ambisonic1st, L::binauralHrtf, false, false, false, true, false, true},
        AvailabilityCase{L::ambisonic7th, L::ambisonic3rd, false, false, false, true, false, false},
        AvailabilityCase{static_cast<L::ID>(0), L::binaural, true, true, true, true, false, true},
        AvailabilityCase{static_cast<L::ID>(58), L::cube8ch, true, true, true, true, false, true}));

} // namespace
