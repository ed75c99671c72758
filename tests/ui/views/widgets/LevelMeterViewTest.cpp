// The level meters: ballistics over time, clip flags, channel-count changes, bar layouts and the
// combined bar, with a level source the test sets and explicit times instead of the timer.
#include "ui/views/widgets/LevelMeterView.h"
#include "ui/views/widgets/LevelMeterLayout.h"

#include <gtest/gtest.h>

using namespace brisel;

namespace
{
// A level source the test fills directly; peak and RMS getters return the same arrays, so either
// kind of reading gives the set values.
struct SetLevels : IOLevelProviderInterface
{
    juce::Array<float> input, output;
    void getInputPeakLevels(juce::Array<float>& l) override { l = input; }
    void getOutputPeakLevels(juce::Array<float>& l) override { l = output; }
    void getInputRMSLevels(juce::Array<float>& l) override { l = input; }
    void getOutputRMSLevels(juce::Array<float>& l) override { l = output; }
};

using Clock = LevelMeterView::Clock;
using Seconds = std::chrono::duration<double>;

struct MeterFixture : ::testing::Test
{
    SetLevels levels;
    LevelMeterView meter{&levels, SpeakerLayout::output};
    // Every update time is an offset from t0, so the test, not the timer, decides how much time
    // passes.
    Clock::time_point t0 = Clock::now();

    /** Runs the meter at 30 Hz from `from` to `to` seconds after t0. */
    void runFor(double from, double to)
    {
        // The 1e-9 slack keeps the last 1/30 s step from being skipped when the float sum
        // overshoots slightly; the final update then lands exactly on `to`.
        for (double t = from; t <= to + 1e-9; t += 1.0 / 30.0)
            meter.update(t0 + std::chrono::duration_cast<Clock::duration>(Seconds(t)));
        meter.update(t0 + std::chrono::duration_cast<Clock::duration>(Seconds(to)));
    }

    // Displayed levels are in decibels: a linear 0.5 shows as about -6.02.
    float level(int i = 0) const { return meter.getDisplayedLevels()[i]; }

    void click()
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        meter.mouseDown(juce::MouseEvent(source, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &meter, &meter, now,
                                         {}, now, 1, false));
    }
};
} // namespace

TEST_F(MeterFixture, StartsWith24SilentChannelsAndTakesTheSourcesCount)
{
    // Before its first update the meter shows 24 channels; the first update resizes it to the
    // source's count.
    EXPECT_EQ(meter.getDisplayedLevels().size(), 24);
    levels.output = {0.5f, 0.25f};
    meter.update(t0);
    ASSERT_EQ(meter.getDisplayedLevels().size(), 2);
    // Rise is instant.
    EXPECT_NEAR(level(0), 20.0f * std::log10(0.5f), 1e-4f);
    EXPECT_NEAR(level(1), 20.0f * std::log10(0.25f), 1e-4f);
}

TEST_F(MeterFixture, FallsAt48DecibelsPerSecondAfterSilenceBegins)
{
    struct Case
    {
        float startLinear, seconds, expectedDb;
    };
    // From 1.0 (0 dB), falling 48 dB per second gives -24 after 0.5 s, and -48 is a floor it
    // holds. From 2.0 the table expects -42 after 1 s and the floor at 1.125 s, so the start
    // counts as +6 dB. A start of 0 is on the floor at once.
    const Case cases[] = {{1.0f, 0.5f, -24.0f}, {1.0f, 1.0f, -48.0f},   {1.0f, 3.0f, -48.0f},
                          {2.0f, 1.0f, -42.0f}, {2.0f, 1.125f, -48.0f}, {0.0f, 0.1f, -48.0f}};
    for (const auto& c : cases)
    {
        SetLevels source;
        LevelMeterView m(&source, SpeakerLayout::input);
        source.input = {c.startLinear};
        m.update(t0);
        source.input = {0.0f};
        // Updates run at 30 Hz up to, but not at, the target time, with at most 300 steps, and
        // then one update lands exactly on the target.
        for (int step = 1; step <= 300 && step / 30.0 < c.seconds; ++step)
            m.update(t0 + std::chrono::duration_cast<Clock::duration>(Seconds(step / 30.0)));
        m.update(t0 + std::chrono::duration_cast<Clock::duration>(Seconds(c.seconds)));
        EXPECT_NEAR(m.getDisplayedLevels()[0], c.expectedDb, 1e-3f)
            << "from " << c.startLinear << " after " << c.seconds << " s";
    }
}

TEST_F(MeterFixture, ClipFlagSetAtExactlyZeroDecibelsStaysUntilAClick)
{
    // 0.999 is just under 0 dB and sets no flag; exactly 1.0 does.
    levels.output = {0.999f, 1.0f};
    meter.update(t0);
    EXPECT_FALSE(meter.getClipFlags()[0]);
    EXPECT_TRUE(meter.getClipFlags()[1]);

    levels.output = {0.0f, 0.0f};
    runFor(0.0, 2.0);
    // An exact comparison: after two seconds of silence the level rests on the -48 floor.
    EXPECT_EQ(level(1), -48.0f);
    EXPECT_TRUE(meter.getClipFlags()[1]);

    // A click on the meter clears the flags of all channels.
    click();
    EXPECT_FALSE(meter.getClipFlags().contains(true));
}

TEST_F(MeterFixture, AChannelCountChangeResetsBarsAndFlags)
{
    levels.output = {2.0f, 2.0f};
    meter.update(t0);
    ASSERT_TRUE(meter.getClipFlags()[0]);

    levels.output = {0.0f};
    // When the count changes, 33 ms later, the new bar starts on the floor rather than falling
    // from the old level, and the clip flags start cleared.
    meter.update(t0 + std::chrono::milliseconds(33));
    ASSERT_EQ(meter.getDisplayedLevels().size(), 1);
    EXPECT_EQ(level(0), -48.0f);
    EXPECT_FALSE(meter.getClipFlags()[0]);
}

TEST(LevelMeterLayout, BarsForEachWidthAndMode)
{
    struct Case
    {
        int width, channels, mode;
        MeterBars expected;
    };
    // The mode is a plain int. In these cases, mode 1 moves x0 by half a pixel and mode 2 widens
    // each bar by half a pixel. At width 3 the gap drops to 0, and at width 1 two channels share
    // one combined bar.
    const Case cases[] = {
        {21, 2, 0, {9.0f, 1.0f, 0.0f, false}},  {21, 2, 1, {9.0f, 1.0f, 0.5f, false}},
        {21, 2, 2, {9.5f, 1.0f, 0.0f, false}},  {3, 2, 0, {1.0f, 0.0f, 0.0f, false}},
        {3, 2, 1, {1.0f, 0.0f, 0.5f, false}},   {3, 2, 2, {1.5f, 0.0f, 0.0f, false}},
        {1, 2, 0, {1.0f, 0.0f, 0.0f, true}},    {1, 2, 2, {1.0f, 0.0f, 0.0f, true}},
        {31, 1, 2, {30.0f, 1.0f, 0.0f, false}},
    };
    for (const auto& c : cases)
    {
        const auto bars = meterBarsFor(c.width, c.channels, c.mode);
        EXPECT_FLOAT_EQ(bars.barWidth, c.expected.barWidth) << c.width << " " << c.channels << " " << c.mode;
        EXPECT_FLOAT_EQ(bars.gap, c.expected.gap) << c.width << " " << c.channels << " " << c.mode;
        EXPECT_FLOAT_EQ(bars.x0, c.expected.x0) << c.width << " " << c.channels << " " << c.mode;
        EXPECT_EQ(bars.combined, c.expected.combined) << c.width << " " << c.channels << " " << c.mode;
    }
    // Level to bar top: 0 dB and above at the margin, -48 dB at the bottom, halves rounded away from zero.
    EXPECT_EQ(meterLevelTop(6.0f, 8, 100), 8);
    EXPECT_EQ(meterLevelTop(0.0f, 8, 100), 8);
    EXPECT_EQ(meterLevelTop(-48.0f, 8, 100), 108);
    // -24 dB is half of the 101-pixel range: 50.5 rounds away from zero to 51, plus the margin of
    // 8.
    EXPECT_EQ(meterLevelTop(-24.0f, 8, 101), 8 + 51);
}

TEST_F(MeterFixture, ANarrowMeterShowsTheLoudestChannelInOneBar)
{
    levels.output = {0.01f, 1.0f, 0.0f};
    meter.update(t0);
    // The levels are set before the bounds, and the meter is painted into an RGB image of the same
    // 2 by 108 size.
    meter.setBounds(0, 0, 2, 108);

    juce::Image image(juce::Image::RGB, 2, 108, true);
    {
        juce::Graphics g(image);
        meter.paintEntireComponent(g, false);
    }
    // The loudest channel is at 0 dB: the bar fills the whole height under the margin, across the width,
    // and the clip indicator shows.
    const juce::Colour track(45, 45, 45);
    for (int x = 0; x < 2; ++x)
    {
        // Rows 20 and 100 lie in the bar and row 2 near the top, where the clip indicator is
        // expected; each must differ from the track colour in both columns.
        EXPECT_NE(image.getPixelAt(x, 20).getARGB(), track.getARGB());
        EXPECT_NE(image.getPixelAt(x, 100).getARGB(), track.getARGB());
        EXPECT_NE(image.getPixelAt(x, 2).getARGB(), track.getARGB());
    }
}
