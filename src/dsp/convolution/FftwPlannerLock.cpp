/*
 * One process-wide mutex, built on first use, guards FFTW's planner.
 */
#include "dsp/convolution/FftwPlannerLock.h"

namespace brisel
{

std::mutex& fftwPlannerLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace brisel
