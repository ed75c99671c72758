// Which receiver of a measurement is the left ear, told by the interaural delay: a wave from the
// left reaches the left ear first. Some data sets label their receivers the other way round.
#pragma once

#include <vector>

namespace brisel::hrir
{

/** Delay of the second response behind the first, in seconds, at the peak of their
    cross-correlation (positive: the wave reaches the first receiver first). */
double interauralDelaySeconds(const std::vector<double>& first, const std::vector<double>& second,
                              double sampleRate);

/** The receiver (0 or 1) that is the left ear, given a source on the left or right side and the
    delay of receiver 1 behind receiver 0. Throws std::runtime_error when the delay is zero. */
int leftEarReceiver(bool sourceIsLeft, double delayOfReceiver1Seconds);

} // namespace brisel::hrir
