/*
 * Drives the meter from a 30 Hz timer. Each update fetches the RMS levels of the chosen direction,
 * resizes the displayed and clip arrays to the channel count, advances each level by the elapsed
 * time and latches clip flags. It repaints only when something changed. Paint lays out the bars
 * from the width, the channel count and the "drawMode" component property.
 */
#include "ui/views/widgets/LevelMeterView.h"

#include "ui/views/widgets/LevelMeterLayout.h"

namespace brisel
{

namespace
{
constexpr int initialChannels = 24;

juce::Colour hsv(float hueDegrees, float saturation, float value)
{
    return juce::Colour::fromHSV(hueDegrees / 360.0f, saturation, value, 1.0f);
}

const juce::Colour trackColour(45, 45, 45);
} // namespace

LevelMeterView::LevelMeterView(IOLevelProviderInterface* source, SpeakerLayout::IOType io)
    : levelSource(source), direction(io), lastUpdate(Clock::now())
{
    // Filled for 24 channels until the first update reports the real count.
    displayedLevels.insertMultiple(0, meterscale::floorDb, initialChannels);
    clipFlags.insertMultiple(0, false, initialChannels);
    startTimerHz(refreshHz);
}

LevelMeterView::~LevelMeterView()
{
    stopTimer();
}

void LevelMeterView::timerCallback()
{
    update(Clock::now());
}

void LevelMeterView::update(Clock::time_point now)
{
    if (direction == SpeakerLayout::input)
        levelSource->getInputRMSLevels(latestLevels);
    else
        levelSource->getOutputRMSLevels(latestLevels);

    bool changed = false;
    const int n = latestLevels.size();
    if (n != displayedLevels.size())
    {
        // A new channel count restarts every channel at the floor with its clip flag cleared.
        displayedLevels.clearQuick();
        displayedLevels.insertMultiple(0, meterscale::floorDb, n);
        clipFlags.clearQuick();
        clipFlags.insertMultiple(0, false, n);
        changed = true;
    }

    // The first update measures from construction; each update's fall scales with the time since
    // the last one.
    const double dt = std::chrono::duration<double>(now - lastUpdate).count();
    lastUpdate = now;

    for (int i = 0; i < n; ++i)
    {
        const float level = nextDisplayedLevel(displayedLevels[i], latestLevels[i], dt);
        if (level != displayedLevels[i])
        {
            displayedLevels.set(i, level);
            changed = true;
        }
        // A clip flag stays set until a mouse press clears it.
        if (level >= 0.0f && !clipFlags[i])
        {
            clipFlags.set(i, true);
            changed = true;
        }
    }

    if (changed)
        repaint();
}

void LevelMeterView::mouseDown(const juce::MouseEvent& e)
{
    clipFlags.fill(false);
    repaint();
    View::mouseDown(e);
}

void LevelMeterView::paintBar(juce::Graphics& g, float x, float width, float levelDb, bool clipped,
                              int topMargin, int barHeight)
{
    g.setColour(clipped ? hsv(11.0f, 0.513f, 0.817f) : trackColour);
    // The clip strip starts at the top of the view, above the bar area whenever the margin is at
    // least 5 px.
    g.fillRect(x, 0.0f, width, float(meterscale::clipIndicatorHeight));

    // Levels above 0 dB switch the bar to the warm gradient.
    const bool over = levelDb > 0.0f;
    g.setGradientFill(juce::ColourGradient::vertical(
        over ? hsv(1.0f, 0.513f, 0.817f) : hsv(184.0f, 0.783f, 0.883f), 0.0f,
        over ? hsv(8.0f, 0.54f, 0.95f) : hsv(191.0f, 0.81f, 0.75f), float(barHeight)));
    const int top = meterLevelTop(levelDb, topMargin, barHeight);
    g.fillRect(x, float(top), width, float(barHeight));
}

void LevelMeterView::paint(juce::Graphics& g)
{
    View::paint(g);
    const int n = displayedLevels.size();
    if (n == 0)
        return;

    const int width = getWidth(), height = getHeight();
    // The margin is 8 px, or the whole height when the view is shorter.
    const int topMargin = std::min(height, meterscale::maxTopMargin);
    const int barHeight = height - topMargin;
    const int mode = getProperties().getWithDefault("drawMode", 0);
    const auto bars = meterBarsFor(width, n, mode);

    g.setColour(trackColour);
    // Mode 0 and a combined bar fill the track across the whole width; other modes fill it only
    // under the bars.
    if (bars.combined || mode == 0)
        g.fillRect(0, topMargin, width, barHeight);
    else
        g.fillRect(bars.x0, float(topMargin), float(n) * (bars.barWidth + bars.gap), float(barHeight));

    if (bars.combined)
    {
        // The combined bar shows the loudest channel, and its clip strip lights if any channel
        // clipped.
        float loudest = meterscale::floorDb;
        for (auto level : displayedLevels)
            loudest = std::max(loudest, level);
        paintBar(g, 0.0f, float(width), loudest, clipFlags.contains(true), topMargin, barHeight);
        return;
    }
    for (int i = 0; i < n; ++i)
        paintBar(g, bars.x0 + float(i) * (bars.barWidth + bars.gap), bars.barWidth, displayedLevels[i],
                 clipFlags[i], topMargin, barHeight);
}

} // namespace brisel
