#pragma once

// Parameter listeners of the managers hand their update to the message thread through this: while
// one posted update is pending, further requests from other threads post nothing, because the update
// reads the current parameter values when it runs. Without it, automation on the audio thread posts
// (and allocates) once per change and the message queue grows faster than it drains.

#include "shared/threading/InvokeOnMessageThread.h"

#include <atomic>

namespace brisel
{

class CoalescedUpdate
{
public:
    /** As invokeOnMessageThread, but at most one posted call is pending at a time. The owner must
        declare this member before its parameter-listener registration. */
    template <typename T, typename F>
    void request(juce::WeakReference<T> object, F update)
    {
        if (!juce::MessageManager::existsAndIsCurrentThread() && pending.exchange(true))
            return;

        invokeOnMessageThread(std::move(object),
                              [this, update = std::move(update)]() mutable
                              {
                                  // Cleared first: a change made while the update runs posts again.
                                  pending = false;
                                  update();
                              });
    }

private:
    std::atomic<bool> pending{false};
};

} // namespace brisel
