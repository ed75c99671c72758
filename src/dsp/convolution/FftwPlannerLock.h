#pragma once

#include <mutex>

namespace brisel
{

/** FFTW's planner (making and destroying plans) is not thread-safe: every caller in this program holds
    this one lock around it. Plans are executed without it. Any thread. */
std::mutex& fftwPlannerLock();

} // namespace brisel
