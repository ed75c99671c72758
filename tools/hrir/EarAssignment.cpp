/*
 * Estimates the interaural delay from the cross-correlation peak of two responses, and turns the
 * sign of that delay into the index of the left-ear receiver.
 */
#include "EarAssignment.h"

#include <cmath>
#include <stdexcept>

namespace brisel::hrir
{
namespace
{
// Longer than any head's interaural delay (about 0.7 ms).
constexpr double maxDelaySeconds = 0.0015;

double crossCorrelation(const std::vector<double>& first, const std::vector<double>& second, int lag)
{
    double sum = 0.0;
    // Terms where n + lag falls outside second are skipped, so the sum covers only the overlap.
    for (int n = 0; n < int(first.size()); ++n)
        if (n + lag >= 0 && n + lag < int(second.size()))
            sum += first[std::size_t(n)] * second[std::size_t(n + lag)];
    return sum;
}
} // namespace

double interauralDelaySeconds(const std::vector<double>& first, const std::vector<double>& second,
                              double sampleRate)
{
    // Searches 1.5 ms either way; at 44100 Hz that is ceil(66.15) = 67 samples each side.
    const auto maxLag = int(std::ceil(maxDelaySeconds * sampleRate));
    auto bestLag = 0;
    // Starting from lag 0 means another lag must correlate strictly better to win, so ties keep
    // lag 0.
    auto best = crossCorrelation(first, second, 0);
    for (auto lag = -maxLag; lag <= maxLag; ++lag)
    {
        const auto c = crossCorrelation(first, second, lag);
        if (c > best)
        {
            best = c;
            bestLag = lag;
        }
    }
    return bestLag / sampleRate;
}

int leftEarReceiver(bool sourceIsLeft, double delayOfReceiver1Seconds)
{
    if (delayOfReceiver1Seconds == 0.0)
        throw std::runtime_error("no interaural delay: cannot tell the ears apart");

    // A positive delay means receiver 1 lags, so receiver 0 heard the wave first and is on the
    // source's side.
    const auto receiver0First = delayOfReceiver1Seconds > 0.0;
    return receiver0First == sourceIsLeft ? 0 : 1;
}

} // namespace brisel::hrir
