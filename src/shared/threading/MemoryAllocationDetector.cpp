/*
 * Replaces every global operator new and delete so that, on a thread whose detection flag is set,
 * each allocation and each release of a non-null pointer first calls that thread's installed
 * callback. ScopedMemoryAllocationDetector sets the thread-local flag and callback; a nested
 * detector saves the outer callback and restores it on exit. ScopedDisabler switches the flag off
 * for a scope. Reports are counted in one process-wide atomic. Nesting holds only when detectors
 * and disablers end in reverse order of construction.
 */
#include "MemoryAllocationDetector.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
thread_local bool isMemoryAllocationDetectionEnabled = false;
std::atomic<int> numberOfWarnings{0};
thread_local brisel::ScopedMemoryAllocationDetector::Callback memoryAllocationDetectorCallbackImpl = nullptr;

void reportHeapUse()
{
    if (!isMemoryAllocationDetectionEnabled || memoryAllocationDetectorCallbackImpl == nullptr)
        return;

    // The callback may allocate (a log line, an assertion message) without reporting itself.
    brisel::ScopedMemoryAllocationDetector::ScopedDisabler disabler;
    memoryAllocationDetectorCallbackImpl();
}

void* allocate(std::size_t size)
{
    reportHeapUse();
    // A zero-byte request asks malloc for one byte: malloc(0) may return null, which would be
    // thrown as bad_alloc, although new must return a distinct pointer even for size zero.
    if (auto* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* allocateNoThrow(std::size_t size) noexcept
{
    reportHeapUse();
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) noexcept
{
    reportHeapUse();
    // aligned_alloc wants a size that is a multiple of the alignment.
    const auto align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    // The alignment is raised to at least pointer size and the size rounded up to a multiple of
    // it: size 40 with alignment 32 gives (40 + 31) / 32 * 32 = 64, and size 0 counts as 1, giving
    // 32.
    const auto rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    return std::aligned_alloc(align, rounded);
}

void* allocateAlignedOrThrow(std::size_t size, std::align_val_t alignment)
{
    // A null result from aligned_alloc becomes bad_alloc for the throwing aligned forms; the
    // nothrow forms return the null as it is.
    if (auto* memory = allocateAligned(size, alignment))
        return memory;
    throw std::bad_alloc();
}

void release(void* memory) noexcept
{
    // Deleting null neither reports nor frees, so destroying empty owners on a watched thread
    // raises no report.
    if (memory == nullptr)
        return;
    reportHeapUse();
    std::free(memory);
}
} // namespace

namespace brisel
{

ScopedMemoryAllocationDetector::ScopedMemoryAllocationDetector(Callback callback)
{
    // If the flag is already set, an outer detector is active on this thread: its callback is
    // saved for reinstating, and this detector must not switch detection off when it ends.
    if (isMemoryAllocationDetectionEnabled)
    {
        callbackToReinstate = memoryAllocationDetectorCallbackImpl;
        wasOutermost = false;
    }
    isMemoryAllocationDetectionEnabled = true;
    memoryAllocationDetectorCallbackImpl = callback;
}

ScopedMemoryAllocationDetector::~ScopedMemoryAllocationDetector()
{
    // An inner detector only restores the outer callback. The outermost detector also clears the
    // flag, and the callback it reinstates is null.
    if (wasOutermost)
        isMemoryAllocationDetectionEnabled = false;
    memoryAllocationDetectorCallbackImpl = callbackToReinstate;
}

// This has the Callback signature, so it can be installed directly as a detector's callback.
void ScopedMemoryAllocationDetector::warnByAssertionFailure()
{
    // Counted in release builds too, so that tests of the whole plug-in can see heap use.
    numberOfWarnings.fetch_add(1, std::memory_order_relaxed);
    jassertfalse; // heap used on a thread that must not allocate
}

int ScopedMemoryAllocationDetector::getNumberOfWarnings()
{
    return numberOfWarnings.load(std::memory_order_relaxed);
}

// The flag is saved as it was found, so a disabler created outside any detector, or inside another
// disabler, restores exactly that state.
ScopedMemoryAllocationDetector::ScopedDisabler::ScopedDisabler()
    : isActive(true), savedEnabled(isMemoryAllocationDetectionEnabled)
{
    isMemoryAllocationDetectionEnabled = false;
}

ScopedMemoryAllocationDetector::ScopedDisabler::~ScopedDisabler()
{
    reset();
}

void ScopedMemoryAllocationDetector::ScopedDisabler::reset()
{
    // isActive makes reset run only once: an explicit reset followed by destruction restores the
    // flag a single time.
    if (!isActive)
        return;
    isMemoryAllocationDetectionEnabled = savedEnabled;
    isActive = false;
}

} // namespace brisel

// Replaced for the whole program so that the detector sees every allocation.
void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateNoThrow(size);
}
void operator delete(void* memory) noexcept
{
    release(memory);
}
void operator delete[](void* memory) noexcept
{
    release(memory);
}
// The sized deletes ignore the size, because free needs none.
void operator delete(void* memory, std::size_t) noexcept
{
    release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    release(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    release(memory);
}

// The aligned forms (types declared alignas beyond the default, e.g. SIMD blocks) report alike.
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, alignment);
}
// Memory from aligned_alloc is released through free in release, like the unaligned forms.
void operator delete(void* memory, std::align_val_t) noexcept
{
    release(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    release(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    release(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    release(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(memory);
}
