#pragma once

#include <functional>

namespace vantortest
{

/** How much slower work on other threads runs in this build (sanitizer builds: ten times). */
constexpr int slowBuildFactor = VANTOR_TEST_TIME_SCALE;

/** Runs the JUCE message loop on the calling (message) thread for the given time. */
void pumpMessages(int milliseconds);

/** Runs the message loop until the condition holds or the time is up; returns the condition. The
    time is stretched in sanitizer builds, where the work waited for runs several times slower. */
bool pumpMessagesUntil(const std::function<bool()>& condition, int timeoutMilliseconds);

/** Runs the message loop until every message posted before this call has been delivered. */
void flushMessageQueue();

} // namespace vantortest
