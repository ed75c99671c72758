// Ambisonic channel sets.
#include "layouts/AmbisonicAudioChannelSet.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{
using brisel::createAmbisonicChannelSet;
using brisel::getAmbisonicOrder;
using brisel::SpeakerLayout;
using juce::AudioChannelSet;

// Casts a raw number to SpeakerLayout::ID so that table values select the layout overload instead
// of the order overload.
SpeakerLayout::ID layoutId(int value)
{
    return static_cast<SpeakerLayout::ID>(value);
}

// Overload resolution: an ID picks the layout overload, an int the order overload.
static_assert(
    std::is_same_v<decltype(createAmbisonicChannelSet(SpeakerLayout::ambisonic1st)), AudioChannelSet>);

TEST(AmbisonicAudioChannelSet, OverloadResolutionBetweenIdAndOrder)
{
    // ID 51 is first order; the int 51 is order 51.
    EXPECT_EQ(createAmbisonicChannelSet(SpeakerLayout::ambisonic1st), AudioChannelSet::ambisonic(1));
    EXPECT_EQ(createAmbisonicChannelSet(layoutId(51)), AudioChannelSet::ambisonic(1));
    // The int overload reads 51 as an order, so it gives (51 + 1)² = 2704 discrete channels.
    EXPECT_EQ(createAmbisonicChannelSet(51), AudioChannelSet::discreteChannels(52 * 52));

    // int 3 is third order; ID 3 is stereo, not ambisonic.
    EXPECT_EQ(createAmbisonicChannelSet(3), AudioChannelSet::ambisonic(3));
    // The stereo ID is not an ambisonic layout, so the layout overload returns a disabled set.
    EXPECT_EQ(createAmbisonicChannelSet(SpeakerLayout::stereo), AudioChannelSet::disabled());

    const int order = 2;
    EXPECT_EQ(createAmbisonicChannelSet(order), AudioChannelSet::ambisonic(2));
    const SpeakerLayout::ID layout = SpeakerLayout::ambisonic2ndFuMa;
    EXPECT_EQ(createAmbisonicChannelSet(layout), AudioChannelSet::ambisonic(2));
    const short smallOrder = 1; // promotes to int
    EXPECT_EQ(createAmbisonicChannelSet(smallOrder), AudioChannelSet::ambisonic(1));
}

TEST(AmbisonicAudioChannelSet, FromLayoutId)
{
    struct Case
    {
        int id;
        AudioChannelSet expected;
    };
    // IDs 48–50 and 51–53 pair up onto orders 1–3, and 54 and 55 give orders 4 and 5. IDs 56 and
    // 57 give discrete sets of (6+1)² = 49 and (7+1)² = 64 channels. Every other ID, including the
    // neighbours 47 and 58, gives a disabled set.
    const Case cases[] = {
        {48, AudioChannelSet::ambisonic(1)},
        {51, AudioChannelSet::ambisonic(1)},
        {49, AudioChannelSet::ambisonic(2)},
        {52, AudioChannelSet::ambisonic(2)},
        {50, AudioChannelSet::ambisonic(3)},
        {53, AudioChannelSet::ambisonic(3)},
        {54, AudioChannelSet::ambisonic(4)},
        {55, AudioChannelSet::ambisonic(5)},
        {56, AudioChannelSet::discreteChannels(49)},
        {57, AudioChannelSet::discreteChannels(64)},
        {22, AudioChannelSet::disabled()},
        {-1, AudioChannelSet::disabled()},
        {0, AudioChannelSet::disabled()},
        {1, AudioChannelSet::disabled()},
        {3, AudioChannelSet::disabled()},
        {47, AudioChannelSet::disabled()},
        {58, AudioChannelSet::disabled()},
    };
    for (const auto& c : cases)
    {
        // Tags any failure inside the loop with the layout ID being checked.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(createAmbisonicChannelSet(layoutId(c.id)), c.expected);
    }
    EXPECT_EQ(createAmbisonicChannelSet(layoutId(48)), createAmbisonicChannelSet(layoutId(51)));
    EXPECT_TRUE(createAmbisonicChannelSet(layoutId(22)).isDisabled());

    // Channel counts agree with the catalogue.
    for (int i = 48; i <= 57; ++i)
        EXPECT_EQ(createAmbisonicChannelSet(layoutId(i)).size(), SpeakerLayout::getNumChannels(layoutId(i))) << i;
}

TEST(AmbisonicAudioChannelSet, FromOrder)
{
    // Orders 0–5 match JUCE's ambisonic sets. Orders above 5 fall back to discrete sets of
    // (order+1)² channels, so 6 gives 49 and 7 gives 64.
    for (int order = 0; order <= 5; ++order)
        EXPECT_EQ(createAmbisonicChannelSet(order), AudioChannelSet::ambisonic(order)) << order;
    EXPECT_EQ(createAmbisonicChannelSet(6), AudioChannelSet::discreteChannels(49));
    EXPECT_EQ(createAmbisonicChannelSet(7), AudioChannelSet::discreteChannels(64));
    // A negative order gives a disabled set.
    EXPECT_TRUE(createAmbisonicChannelSet(-1).isDisabled());
}

TEST(AmbisonicAudioChannelSet, OrderOfASet)
{
    EXPECT_EQ(getAmbisonicOrder(createAmbisonicChannelSet(7)), 7);
    EXPECT_EQ(getAmbisonicOrder(createAmbisonicChannelSet(6)), 6);
    EXPECT_EQ(getAmbisonicOrder(AudioChannelSet::stereo()), -1);
    EXPECT_EQ(getAmbisonicOrder(AudioChannelSet::mono()), -1);
    EXPECT_EQ(getAmbisonicOrder(AudioChannelSet::disabled()), -1);
    // Four discrete channels give -1 even though 4 is (1+1)², while 49 and 64 discrete channels
    // map to orders 6 and 7.
    EXPECT_EQ(getAmbisonicOrder(AudioChannelSet::discreteChannels(4)), -1);
    EXPECT_EQ(getAmbisonicOrder(AudioChannelSet::discreteChannels(64)), 7);
    EXPECT_EQ(getAmbisonicOrder(AudioChannelSet::discreteChannels(49)), 6);
    // getAmbisonicOrder is expected to invert the order overload for every order from 0 to 7.
    for (int order = 0; order <= 7; ++order)
        EXPECT_EQ(getAmbisonicOrder(createAmbisonicChannelSet(order)), order) << order;
    // For each ambisonic layout ID, the order read back from its set is expected to match
    // SpeakerLayout's own order for that ID.
    for (int i = 48; i <= 57; ++i)
        EXPECT_EQ(getAmbisonicOrder(createAmbisonicChannelSet(layoutId(i))),
                  SpeakerLayout::getNumAmbisonicOrder(layoutId(i)))
            << i;
}

} // namespace
