#pragma once

// CPU time of the calling thread or of the whole process, for benchmarks that report a load: blind to
// time spent descheduled on a busy machine. Any thread.

#include <ctime>

namespace vantorbench
{

inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

/** Every thread of the process together: the message thread, the OpenGL renderer and the driver's. */
inline double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

} // namespace vantorbench
