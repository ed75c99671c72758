// Lock-free publication of a list to one real-time reader while a writer keeps replacing it.
#include "shared/threading/NonRealtimeMutable.h"
#include "shared/threading/MemoryAllocationDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
using List = std::vector<int>;

// Generation g gives g % 24 + 1 copies of g. For example, 5 gives six fives and 23 gives 24
// elements, the largest any generation makes.
std::unique_ptr<List> makeList(int generation)
{
    // Size and contents both follow the generation, so a mix of two lists is visible.
    return std::make_unique<List>(static_cast<size_t>(generation % 24 + 1), generation);
}

bool isWhole(const List& list)
{
    if (list.empty())
        return true; // the initial empty list
    const auto generation = list.front();
    return list.size() == static_cast<size_t>(generation % 24 + 1) &&
           std::all_of(list.begin(), list.end(), [generation](int value) { return value == generation; });
}

TEST(NonRealtimeMutable, StartsEmptyAndReadsWhatWasPublished)
{
    brisel::NonRealtimeMutable<List> shared;
    List list{9, 9};
    // The read replaces the list's contents, so {9, 9} becomes the initial empty list.
    shared.readRealtime(list);
    EXPECT_TRUE(list.empty());

    shared.replace(makeList(5));
    shared.readRealtime(list);
    EXPECT_EQ(list, List(6, 5));

    List other;
    shared.readNonRealtime(other);
    EXPECT_EQ(other, List(6, 5));
}

TEST(NonRealtimeMutable, RealtimeReadNeitherAllocatesNorFreesWithCapacity)
{
    brisel::NonRealtimeMutable<List> shared;
    shared.replace(makeList(23));
    List list;
    // 24 is the most makeList ever produces, so the copy fits in existing capacity.
    list.reserve(24);

    // A captureless lambda can only reach a variable with static storage; thread_local keeps it to
    // this thread.
    static thread_local int heapCalls = 0;
    heapCalls = 0;
    {
        brisel::ScopedMemoryAllocationDetector detector([] { ++heapCalls; });
        shared.readRealtime(list);
    }
    EXPECT_EQ(heapCalls, 0);
    // 23 % 24 + 1 = 24 elements.
    EXPECT_EQ(list.size(), 24u);
}

TEST(NonRealtimeMutable, ReaderNeverSeesAMixOfTwoLists)
{
    brisel::NonRealtimeMutable<List> shared;
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, torn{0};

    std::thread reader(
        [&]
        {
            List list;
            // Only the real-time reader reserves, matching the capacity precondition checked in
            // the test above.
            list.reserve(24);
            while (!done.load())
            {
                shared.readRealtime(list);
                if (!isWhole(list))
                    ++torn;
                ++reads;
            }
        });

    std::thread otherReader(
        [&]
        {
            List list;
            while (!done.load())
            {
                shared.readNonRealtime(list);
                if (!isWhole(list))
                    ++torn;
            }
        });

    for (int generation = 1; generation <= 20000; ++generation)
        shared.replace(makeList(generation));
    // This guarantees at least 1000 real-time reads before stopping, even if the writer finished
    // first.
    while (reads.load() < 1000)
        std::this_thread::yield();
    done = true;
    reader.join();
    otherReader.join();

    EXPECT_EQ(torn.load(), 0);
    List last;
    shared.readRealtime(last);
    // The last replacement wins: 20000 % 24 + 1 = 9 elements, each equal to 20000.
    EXPECT_EQ(last, *makeList(20000));
}

} // namespace
