#pragma once
// The geometry and scale of a level meter: where its bars sit for a width, a channel count and a draw
// mode, and how a level in dB maps to a bar's top. Pure functions; any thread.

namespace brisel
{

namespace meterscale
{
inline constexpr float floorDb = -48.0f; // lowest level shown
inline constexpr float ceilingDb = 6.0f; // highest level shown
inline constexpr float fallDbPerSecond = 48.0f;
inline constexpr float silenceDb = -100.0f; // level of a zero or negative sample value
inline constexpr int clipIndicatorHeight = 5;
inline constexpr int maxTopMargin = 8;
} // namespace meterscale

/** Bar i spans [x0 + i * (barWidth + gap), ... + barWidth), in pixels. One combined bar of the whole
    width shows the loudest channel when the meter is narrower than its channel count. */
struct MeterBars
{
    float barWidth = 0.0f;
    float gap = 0.0f;
    float x0 = 0.0f;
    bool combined = false;
};

/** Bar layout for a meter width in pixels, channels > 0 and the script's draw mode (0, 1, or 2 and up). */
MeterBars meterBarsFor(int width, int channels, int drawMode);

/** The y of a bar's top for a displayed level in dB, in a bar area of barHeight pixels below a top
    margin of topMargin pixels; limited to topMargin ... topMargin + barHeight. */
int meterLevelTop(float levelDb, int topMargin, int barHeight);

/** The displayed level after dtSeconds: instant rise to the new level, a fall of 48 dB per second, kept
    within -48 ... +6 dB. newLinear is the channel's latest linear level. */
float nextDisplayedLevel(float displayedDb, float newLinear, double dtSeconds);

} // namespace brisel
