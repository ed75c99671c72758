#pragma once
// A level meter of the editor: one bar per channel of the input or the output, refreshed at 30 Hz from
// the processor's RMS levels, with an instant rise, a fall of 48 dB per second, a -48 ... +6 dB scale and
// a clip flag per channel that a click clears. Created by the editor's view factory; message thread only.

#include "shared/ChannelConfig.h"
#include "shared/IOLevelProviderInterface.h"
#include "ui/kit/View.h"

#include <chrono>

namespace brisel
{

class LevelMeterView : public blueprint::View, private juce::Timer
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int refreshHz = 30;

    /** levelSource is not owned and must outlive the view. */
    LevelMeterView(IOLevelProviderInterface* levelSource, SpeakerLayout::IOType direction);
    ~LevelMeterView() override;

    /** One refresh as of `now`: what the timer does 30 times a second. */
    void update(Clock::time_point now);

    /** Displayed levels in dB (-48 ... +6) and clip flags, one per channel. */
    const juce::Array<float>& getDisplayedLevels() const noexcept { return displayedLevels; }
    const juce::Array<bool>& getClipFlags() const noexcept { return clipFlags; }

    void paint(juce::Graphics& g) override;
    /** A press clears every clip flag, then reaches the script like any press. */
    void mouseDown(const juce::MouseEvent& e) override;

private:
    void timerCallback() override;
    void paintBar(juce::Graphics& g, float x, float width, float levelDb, bool clipped, int topMargin,
                  int barHeight);

    IOLevelProviderInterface* levelSource;
    SpeakerLayout::IOType direction;
    juce::Array<float> displayedLevels;
    juce::Array<float> latestLevels;
    juce::Array<bool> clipFlags;
    Clock::time_point lastUpdate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LevelMeterView)
};

} // namespace brisel
