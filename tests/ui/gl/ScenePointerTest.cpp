// What the pointer means in the 3-D view: the pick pass's colours read back as objects, and a drag's
// pixels mapped back to the group's normalised X and Z.
#include "ui/gl/ScenePointer.h"
#include "ui/gl/SceneCamera.h"

#include <gtest/gtest.h>

using namespace brisel;

TEST(ScenePointer, PickColoursReadBackAsTheObjectsThatWroteThem)
{
    struct Case
    {
        juce::uint8 red, green;
        int picked;
    };
    // Channel j writes (j + 1) / 24 of full red; the handle adds full green.
    const Case cases[] = {{0, 0, pointer::nothingPicked},
                          {5, 0, pointer::nothingPicked},
                          {11, 0, 0},
                          {21, 0, 1},
                          {255, 0, 23},
                          {11, 255, pointer::handlePicked},
                          {0, 255, pointer::nothingPicked}};
    for (const auto& c : cases)
        EXPECT_EQ(pointer::pickedObjectOf(c.red, c.green), c.picked) << int(c.red) << ", " << int(c.green);
}

TEST(ScenePointer, ADragBlendsTheNearAndTheFarPlaneByTheDepthUnderThePointer)
{
    constexpr float side = 400.0f;
    const juce::Point<float> centre{side / 2, side / 2};
    // In the middle of the view the group lands in the middle, at any depth to the far wall's
    // calibration (its edges at 0.212 and 0.8 of the view).
    EXPECT_EQ(pointer::groupPositionForDrag(centre, side, 0.088f, {}), juce::Point<float>(0.5f, 0.5f));
    for (const float depth : {0.5f, 0.795f})
        EXPECT_NEAR(pointer::groupPositionForDrag(centre, side, depth, {}).getDistanceFrom({0.5f, 0.5f}),
                    0.0f, 0.015f);

    // The far wall's right edge at the front depth, the view's right edge at the back's.
    const juce::Point<float> right{0.8f * side, side / 2};
    EXPECT_NEAR(pointer::groupPositionForDrag(right, side, 0.088f + 0.707f, {}).x, 1.0f, 1e-5f);
    EXPECT_NEAR(pointer::groupPositionForDrag({side, side / 2}, side, 0.088f, {}).x, 1.0f, 1e-5f);
    // Pixels count down, the group's Z up.
    EXPECT_GT(pointer::groupPositionForDrag({side / 2, side / 4}, side, 0.3f, {}).y, 0.5f);

    // A channel one unit right of the group puts the group one unit left of the pointer.
    const auto group = pointer::groupPositionForDrag(centre, side, 0.088f, {1.0f, 0.0f});
    EXPECT_NEAR(group.x, 0.5f - 1.0f / 6.0f, 1e-6f);
    EXPECT_EQ(group.y, 0.5f);
}
