// Work handed to the message thread: at once when already there, posted otherwise, and dropped when
// its object is gone.
#include "shared/threading/InvokeOnMessageThread.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
struct Receiver
{
    // Taking a weak reference here makes the object's shared weak-reference state exist before the
    // other thread takes one of its own.
    Receiver() { juce::WeakReference<Receiver> self(this); }
    int calls = 0;
    JUCE_DECLARE_WEAK_REFERENCEABLE(Receiver)
};

// The call is made on a separate thread and joined, so the task is only posted. Nothing runs it
// until the message queue is flushed on this thread.
void callFromAnotherThread(Receiver& target)
{
    std::thread other([weak = juce::WeakReference<Receiver>(&target), &target]
                      { brisel::invokeOnMessageThread(weak, [&target] { ++target.calls; }); });
    other.join();
}

TEST(InvokeOnMessageThread, RunsAtOnceOnTheMessageThread)
{
    Receiver target;
    // The test body runs on the message thread, so the task runs inside the call and the count is
    // already 1 with no flush.
    brisel::invokeOnMessageThread(juce::WeakReference<Receiver>(&target), [&] { ++target.calls; });
    EXPECT_EQ(target.calls, 1);
}

TEST(InvokeOnMessageThread, PostsFromOtherThreads)
{
    Receiver target;
    callFromAnotherThread(target);
    // The join alone runs nothing; the flush below is what delivers the posted task.
    EXPECT_EQ(target.calls, 0);
    vantortest::flushMessageQueue();
    EXPECT_EQ(target.calls, 1);
}

TEST(InvokeOnMessageThread, DropsWorkForADestroyedObject)
{
    int sideEffects = 0;
    {
        auto target = std::make_unique<Receiver>();
        std::thread other([weak = juce::WeakReference<Receiver>(target.get()), &sideEffects]
                          { brisel::invokeOnMessageThread(weak, [&sideEffects] { ++sideEffects; }); });
        // The receiver is destroyed when this block ends: after the post but before the flush. The
        // posted task then finds its weak reference empty.
        other.join();
    }
    vantortest::flushMessageQueue();
    EXPECT_EQ(sideEffects, 0);

    // A default weak reference is empty from the start, so even a call made on the message thread
    // runs nothing.
    juce::WeakReference<Receiver> gone;
    brisel::invokeOnMessageThread(gone, [&sideEffects] { ++sideEffects; });
    EXPECT_EQ(sideEffects, 0);
}

} // namespace
