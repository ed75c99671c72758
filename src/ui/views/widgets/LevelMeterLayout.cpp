/*
 * Pure layout and scale maths for the level meter: bar positions from the width, channel count and
 * draw mode, a dB level mapped to a bar top, and the falling displayed level.
 */
#include "ui/views/widgets/LevelMeterLayout.h"

#include <algorithm>
#include <cmath>

namespace brisel
{

MeterBars meterBarsFor(int width, int channels, int drawMode)
{
    const int n = std::max(1, channels);
    if (width < n)
        return {float(width), 0.0f, 0.0f, true};

    const bool spaced = width >= 2 * n;
    if (drawMode >= 2)
        return spaced ? MeterBars{float(width - n) / float(n), 1.0f, 0.0f, false}
                      : MeterBars{float(width) / float(n), 0.0f, 0.0f, false};

    // E.g. width 50 with 24 channels is spaced: bars are 1 px with 1 px gaps, and draw mode 1
    // centres them from x0 = (50 - 48) / 2 = 1.
    const int barWidth = spaced ? width / n - 1 : 1;
    const int gap = spaced ? 1 : 0;
    const float x0 = drawMode == 1 ? float(width - n * (barWidth + gap)) / 2.0f : 0.0f;
    return {float(barWidth), float(gap), x0, false};
}

int meterLevelTop(float levelDb, int topMargin, int barHeight)
{
    // 0 dB maps to the top margin and -48 dB to the bottom; levels above 0 dB are clamped to the
    // top.
    const float t = (1.0f - (levelDb - meterscale::floorDb) / -meterscale::floorDb) * float(barHeight);
    return std::clamp(topMargin + int(std::round(t)), topMargin, topMargin + barHeight);
}

float nextDisplayedLevel(float displayedDb, float newLinear, double dtSeconds)
{
    const float newDb = newLinear > 0.0f ? std::max(20.0f * std::log10(newLinear), meterscale::silenceDb)
                                         : meterscale::silenceDb;
    const float fallen = displayedDb - float(meterscale::fallDbPerSecond * dtSeconds);
    return std::clamp(std::max(newDb, fallen), meterscale::floorDb, meterscale::ceilingDb);
}

} // namespace brisel
