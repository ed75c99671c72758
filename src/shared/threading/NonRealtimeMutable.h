#pragma once

// An object that one non-real-time writer replaces and one real-time reader copies without locking or
// allocating. The writer spins at most for the length of one real-time copy. Destroy it only when no
// reader is active.

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace brisel
{

template <typename T>
class NonRealtimeMutable
{
public:
    NonRealtimeMutable() : storage(std::make_unique<T>()), current(storage.get()) {}

    /** Non-real-time threads. The new object is built by the caller, before any lock is taken. */
    void replace(std::unique_ptr<T> replacement)
    {
        jassert(replacement != nullptr);
        const std::lock_guard<std::mutex> guard(writerMutex);

        // The pointer is null while the real-time reader copies; wait for it to put it back.
        for (auto* expected = storage.get();
             !current.compare_exchange_weak(expected, replacement.get(), std::memory_order_acq_rel);
             expected = storage.get())
        {
        }

        storage = std::move(replacement);
    }

    /** Audio thread, one reader at a time. Copies into destination by assignment, which reuses the
        destination's capacity; no lock, no allocation when the capacity suffices. */
    void readRealtime(T& destination) const
    {
        auto* taken = current.exchange(nullptr, std::memory_order_acquire);
        jassert(taken != nullptr); // a second real-time reader
        if (taken == nullptr)
            return;

        destination = *taken;
        current.store(taken, std::memory_order_release);
    }

    /** Non-real-time threads. */
    void readNonRealtime(T& destination) const
    {
        T copy;
        {
            const std::lock_guard<std::mutex> guard(writerMutex);
            copy = *storage;
        }
        destination = std::move(copy);
    }

private:
    std::unique_ptr<T> storage;      // the current object, replaced under writerMutex
    mutable std::atomic<T*> current; // storage, or null while the real-time reader holds it
    mutable std::mutex writerMutex;  // serialises the non-real-time side

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NonRealtimeMutable)
};

} // namespace brisel
