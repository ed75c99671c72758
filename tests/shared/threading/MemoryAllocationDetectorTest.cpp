// The audio-thread allocation detector and the replaced allocation operators it relies on.
#include "shared/threading/MemoryAllocationDetector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using brisel::ScopedMemoryAllocationDetector;

// Counters are per thread, so a report raised on another thread cannot leak into these.
thread_local int outerReports = 0;
thread_local int innerReports = 0;
// Shared and atomic, so a report from any thread would show here.
std::atomic<int> anyThreadReports{0};

void countOuter()
{
    ++outerReports;
}
void countInner()
{
    ++innerReports;
}
void countAnyThread()
{
    ++anyThreadReports;
}
void allocatingCallback()
{
    ++outerReports;
    // CallbackMayAllocateWithoutRecursing expects exactly two reports. This allocation inside the
    // callback must therefore not raise a third.
    auto scratch = std::make_unique<std::vector<int>>(16); // must not report itself
}
thread_local bool hasThrown = false;
void throwOnceThenCount()
{
    // Only the first report throws; every later one is counted like countOuter.
    if (hasThrown)
    {
        ++outerReports;
        return;
    }
    hasThrown = true;
    throw 42; // an exception that itself needs no heap
}

// One new and one delete; explicit operator calls, which the optimiser may not elide.
void allocateAndFree()
{
    // Each call raises two reports, one for the new and one for the delete. That is why the
    // expected counts below move in steps of two.
    void* memory = ::operator new(sizeof(int));
    ::operator delete(memory);
}

class MemoryAllocationDetector : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Thread-local counters keep their values between tests run on the same thread, so each
        // test starts from zero here.
        outerReports = 0;
        innerReports = 0;
        anyThreadReports = 0;
    }
};

TEST_F(MemoryAllocationDetector, ReportsNewAndDeleteWhileActiveOnly)
{
    allocateAndFree();
    int reportsWhileActive = 0;
    {
        ScopedMemoryAllocationDetector detector(countOuter);
        allocateAndFree();
        reportsWhileActive = outerReports;
    }
    allocateAndFree();
    // The calls before and after the detector's scope add nothing: 2 while active, and still 2 at
    // the end.
    EXPECT_EQ(reportsWhileActive, 2);
    EXPECT_EQ(outerReports, 2);
}

// Over-aligned types take operator new's aligned forms; they are heap use all the same. Explicit
// operator calls again, so that nothing is elided.
TEST_F(MemoryAllocationDetector, ReportsTheAlignedFormsToo)
{
    constexpr auto alignment = std::align_val_t(128);
    auto isAligned = false;
    {
        ScopedMemoryAllocationDetector detector(countOuter);
        void* single = ::operator new(100, alignment);
        isAligned = reinterpret_cast<std::uintptr_t>(single) % 128 == 0;
        ::operator delete(single, alignment);
        void* array = ::operator new[](300, alignment);
        ::operator delete[](array, alignment);
        void* noThrow = ::operator new(100, alignment, std::nothrow);
        ::operator delete(noThrow, alignment, std::nothrow);
    }
    // Three allocations and their three matching frees give 6 reports.
    EXPECT_EQ(outerReports, 6);
    EXPECT_TRUE(isAligned);
}

TEST_F(MemoryAllocationDetector, NestedDetectorReinstatesTheOuterOne)
{
    ScopedMemoryAllocationDetector outer(countOuter);
    {
        ScopedMemoryAllocationDetector inner(countInner);
        allocateAndFree();
        // While the inner detector lives, it alone receives reports.
        EXPECT_EQ(innerReports, 2);
        EXPECT_EQ(outerReports, 0);
    }
    allocateAndFree();
    // Once the inner detector is gone, reports go to the outer callback again, and the inner count
    // stays at 2.
    EXPECT_EQ(outerReports, 2);
    EXPECT_EQ(innerReports, 2);
}

TEST_F(MemoryAllocationDetector, CallbackMayAllocateWithoutRecursing)
{
    ScopedMemoryAllocationDetector detector(allocatingCallback);
    allocateAndFree();
    EXPECT_EQ(outerReports, 2);
}

TEST_F(MemoryAllocationDetector, ThrowingCallbackLeavesDetectionEnabled)
{
    hasThrown = false;
    bool threw = false;
    {
        ScopedMemoryAllocationDetector detector(throwOnceThenCount);
        try
        {
            // The report for the new throws out of operator new, so this call's delete is never
            // reached and the first call adds nothing to the count.
            allocateAndFree();
        }
        catch (int)
        {
            threw = true;
        }
        // Both reports of this second call reach the counting branch, which gives the 2 checked
        // below.
        allocateAndFree();
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(outerReports, 2) << "detection must be back on after the callback threw";
}

TEST_F(MemoryAllocationDetector, DisablerSuspendsUntilReset)
{
    ScopedMemoryAllocationDetector detector(countOuter);
    {
        ScopedMemoryAllocationDetector::ScopedDisabler disabler;
        allocateAndFree();
        EXPECT_EQ(outerReports, 0);
        // reset ends the suspension before the disabler leaves its scope.
        disabler.reset();
        allocateAndFree();
        EXPECT_EQ(outerReports, 2);
    }
    allocateAndFree();
    // 2 reports after the reset plus 2 after the scope make 4.
    EXPECT_EQ(outerReports, 4);
}

TEST_F(MemoryAllocationDetector, OtherThreadsAreNotReported)
{
    std::atomic<bool> go{false};
    std::thread other(
        [&go]
        {
            // The other thread allocates only once the detector is installed here. The test thus
            // shows that a detector covers only its own thread.
            while (!go)
                std::this_thread::yield();
            allocateAndFree();
        });
    {
        ScopedMemoryAllocationDetector detector(countAnyThread);
        go = true;
        other.join();
    }
    EXPECT_EQ(anyThreadReports.load(), 0);
}

// The processor installs warnByAssertionFailure, whose count the processing tests compare: a deliberate
// allocation on an audio thread must show up in it, in release builds too.
TEST_F(MemoryAllocationDetector, ProcessorCallbackCountsADeliberateAllocation)
{
    // The warning count is process-wide and may already hold warnings from earlier tests, so only
    // the difference is checked.
    const auto before = ScopedMemoryAllocationDetector::getNumberOfWarnings();
    std::thread audio(
        []
        {
            ScopedMemoryAllocationDetector detector(ScopedMemoryAllocationDetector::warnByAssertionFailure);
            allocateAndFree();
        });
    audio.join();
    EXPECT_EQ(ScopedMemoryAllocationDetector::getNumberOfWarnings() - before, 2);
}

} // namespace
