#pragma once

namespace brisel
{

/** Reports heap use on the calling thread while it lives: every global operator new/delete on that
    thread first calls the installed callback. Detection state is thread-local, so a detector on the
    audio thread never sees other threads' allocations. Detectors nest; the innermost callback wins. */
class ScopedMemoryAllocationDetector
{
public:
    using Callback = void (*)();

    explicit ScopedMemoryAllocationDetector(Callback callback);
    ~ScopedMemoryAllocationDetector();

    /** Raises a debug assertion and, in every build, counts the report. */
    static void warnByAssertionFailure();

    /** How many reports warnByAssertionFailure has counted, on any thread, since the program began. */
    static int getNumberOfWarnings();

    /** Suspends detection on this thread until reset() or destruction. */
    class ScopedDisabler
    {
    public:
        ScopedDisabler();
        ~ScopedDisabler();
        void reset();

        ScopedDisabler(const ScopedDisabler&) = delete;
        ScopedDisabler& operator=(const ScopedDisabler&) = delete;

    private:
        bool isActive = false;
        bool savedEnabled = false;
    };

    ScopedMemoryAllocationDetector(const ScopedMemoryAllocationDetector&) = delete;
    ScopedMemoryAllocationDetector& operator=(const ScopedMemoryAllocationDetector&) = delete;

private:
    Callback callbackToReinstate = nullptr;
    bool wasOutermost = true;
};

} // namespace brisel
