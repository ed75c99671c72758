#include "shared/threading/RunOnMessageThread.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <exception>
#include <memory>

namespace brisel
{
namespace
{
struct HandOff
{
    enum State : int
    {
        waiting,
        running,
        withdrawn
    };

    std::function<void()> task;
    std::exception_ptr failure;
    std::atomic<int> state{waiting};
    juce::WaitableEvent finished{true};
};
} // namespace

bool runOnMessageThreadAndWait(std::function<void()> task, int patienceMs)
{
    // A thread holding the message manager's lock has the message thread stopped between two messages,
    // as JUCE's VST3 wrapper on Linux does while it releases a plug-in: the task runs as safely here.
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager != nullptr &&
        (messageManager->isThisTheMessageThread() || messageManager->currentThreadHasLockedMessageManager()))
    {
        task();
        return true;
    }

    auto handOff = std::make_shared<HandOff>();
    handOff->task = std::move(task);
    const auto posted = juce::MessageManager::callAsync(
        [handOff]
        {
            auto expected = int(HandOff::waiting);
            if (handOff->state.compare_exchange_strong(expected, HandOff::running))
            {
                try
                {
                    handOff->task();
                }
                catch (...)
                {
                    handOff->failure = std::current_exception();
                }
                handOff->finished.signal();
            }
        });
    if (!posted)
        return false;

    if (!handOff->finished.wait(patienceMs))
    {
        auto expected = int(HandOff::waiting);
        if (handOff->state.compare_exchange_strong(expected, HandOff::withdrawn))
            return false;

        // Taken just now: it runs to its end.
        handOff->finished.wait(-1);
    }

    // What the task threw reaches the caller, as if it had run here.
    if (handOff->failure)
        std::rethrow_exception(handOff->failure);
    return true;
}

} // namespace brisel
