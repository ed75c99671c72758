#pragma once

#include <functional>

namespace vantortest
{

/** Runs the JUCE message loop on the calling (message) thread for the given time. */
void pumpMessages(int milliseconds);

/** Runs the message loop until the condition holds or the time is up; returns the condition. The
    time is stretched in sanitizer builds, where the work waited for runs several times slower. */
bool pumpMessagesUntil(const std::function<bool()>& condition, int timeoutMilliseconds);

/** Runs the message loop until every message posted before this call has been delivered. */
void flushMessageQueue();

} // namespace vantortest
