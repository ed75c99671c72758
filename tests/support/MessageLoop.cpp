/*
 * Runs the JUCE message loop from the test thread in three ways: for a fixed time, until a
 * condition holds or a deadline stretched by slowBuildFactor passes, and until a marker message
 * posted now has been delivered.
 */
#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace vantortest
{

void pumpMessages(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

bool pumpMessagesUntil(const std::function<bool()>& condition, int timeoutMilliseconds)
{
    // With slowBuildFactor 10, a 200 ms timeout waits up to 2000 ms on the millisecond counter.
    const auto deadline = juce::Time::getMillisecondCounter() +
                          static_cast<juce::uint32>(timeoutMilliseconds * slowBuildFactor);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        // Short 5 ms slices recheck the condition often.
        pumpMessages(5);
    }
    return true;
}

void flushMessageQueue()
{
    // Posted messages are delivered in order: once this one arrives, the earlier ones have run.
    auto delivered = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([delivered] { *delivered = true; });
    while (!*delivered)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
}

} // namespace vantortest
