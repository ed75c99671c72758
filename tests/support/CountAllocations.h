#pragma once

// Counts the operator new/delete calls a piece of code makes on the calling thread, through the
// audio-thread allocation detector. (JUCE's HeapBlock uses malloc, which the detector does not see.)

#include "shared/threading/MemoryAllocationDetector.h"

namespace brisel::test
{

template <typename Function>
int countAllocations(Function&& function)
{
    static thread_local int count = 0;
    count = 0;
    {
        ScopedMemoryAllocationDetector detector([] { ++count; });
        function();
    }
    return count;
}

} // namespace brisel::test
