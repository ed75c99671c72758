// Updates requested from other threads: a burst posts one update, a request after it ran posts again.
#include "shared/threading/CoalescedUpdate.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
struct Target
{
    // Creates a weak reference on the constructing thread, before the other thread makes its own
    // WeakReference to this object.
    Target() { juce::WeakReference<Target> self(this); }
    brisel::CoalescedUpdate pendingUpdate;
    int updates = 0;
    JUCE_DECLARE_WEAK_REFERENCEABLE(Target)
};

void requestFromAnotherThread(Target& target, int times)
{
    // The thread is joined before returning, so every request has been posted before the test
    // flushes the queue.
    std::thread other(
        [&target, times]
        {
            for (int i = 0; i < times; ++i)
                target.pendingUpdate.request(juce::WeakReference<Target>(&target),
                                             [&target] { ++target.updates; });
        });
    other.join();
}

TEST(CoalescedUpdate, ABurstFromAnotherThreadRunsOnce)
{
    Target target;
    requestFromAnotherThread(target, 10000);
    // Nothing runs before the flush, and the flush runs the 10000 requests as a single update. A
    // later burst after that update posts again.
    EXPECT_EQ(target.updates, 0);
    vantortest::flushMessageQueue();
    EXPECT_EQ(target.updates, 1);

    requestFromAnotherThread(target, 3);
    vantortest::flushMessageQueue();
    EXPECT_EQ(target.updates, 2);
}

TEST(CoalescedUpdate, RunsAtOnceOnTheMessageThreadEvenWhileOneIsPending)
{
    Target target;
    requestFromAnotherThread(target, 1);
    // On the message thread the request runs immediately, even though the other thread's request
    // is still pending. That pending one then runs on flush, giving 2.
    target.pendingUpdate.request(juce::WeakReference<Target>(&target), [&target] { ++target.updates; });
    EXPECT_EQ(target.updates, 1);
    vantortest::flushMessageQueue();
    EXPECT_EQ(target.updates, 2);
}

} // namespace
