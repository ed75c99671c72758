// Handing host control work to the message thread and waiting for it: at once on the message thread,
// run there while another thread waits, exceptions carried back, and withdrawn unrun when no loop runs.
#include "shared/threading/RunOnMessageThread.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace
{
using brisel::runOnMessageThreadAndWait;

TEST(RunOnMessageThread, RunsAtOnceOnTheMessageThread)
{
    auto ran = false;
    EXPECT_TRUE(runOnMessageThreadAndWait([&] { ran = juce::MessageManager::existsAndIsCurrentThread(); }));
    EXPECT_TRUE(ran);
}

TEST(RunOnMessageThread, AnotherThreadWaitsWhileTheMessageThreadRunsIt)
{
    std::atomic<bool> ranOnMessageThread{false}, returned{false}, result{false};
    std::thread caller(
        [&]
        {
            result = runOnMessageThreadAndWait(
                [&] { ranOnMessageThread = juce::MessageManager::existsAndIsCurrentThread(); });
            returned = true;
        });
    while (!returned)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    caller.join();
    EXPECT_TRUE(result.load());
    EXPECT_TRUE(ranOnMessageThread.load());
}

TEST(RunOnMessageThread, WhatTheTaskThrowsReachesTheCaller)
{
    std::atomic<bool> returned{false}, caught{false};
    std::thread caller(
        [&]
        {
            try
            {
                runOnMessageThreadAndWait([] { throw std::runtime_error("no"); });
            }
            catch (const std::runtime_error&)
            {
                caught = true;
            }
            returned = true;
        });
    while (!returned)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    caller.join();
    EXPECT_TRUE(caught.load());
}

TEST(RunOnMessageThread, AMessageThreadThatDoesNotAnswerGetsTheTaskWithdrawn)
{
    std::atomic<int> runs{0};
    auto result = true;
    std::thread caller([&] { result = runOnMessageThreadAndWait([&] { ++runs; }, 50); });
    caller.join(); // the message thread is busy waiting here
    EXPECT_FALSE(result);

    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(runs.load(), 0) << "a withdrawn task never runs";
}

} // namespace
