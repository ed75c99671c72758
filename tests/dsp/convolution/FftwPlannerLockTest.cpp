// FFTW's planner is not thread-safe: every FFT class makes and destroys its plans under the one lock.
#include "dsp/convolution/FftwPlannerLock.h"
#include "dsp/convolution/RealFft.h"
#include "dsp/convolution/RealPairFft.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

/** Whether making an FFT of this class on another thread waits while this thread holds the lock. A
    slow machine can only make the class look as if it waited, never the other way round. */
template <typename Fft>
bool waitsForThePlannerLock()
{
    std::unique_lock<std::mutex> held(brisel::fftwPlannerLock());
    std::atomic<bool> made{false};
    std::thread maker([&made] {
        const Fft fft(1024);
        made = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const bool madeWhileHeld = made;
    held.unlock();
    maker.join();
    return !madeWhileHeld && made;
}

TEST(FftwPlannerLock, BothFftClassesMakeTheirPlansUnderIt)
{
    EXPECT_TRUE(waitsForThePlannerLock<brisel::RealFft>());
    EXPECT_TRUE(waitsForThePlannerLock<brisel::RealPairFft>());
}

} // namespace
