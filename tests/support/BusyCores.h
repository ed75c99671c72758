// Keeps every core of the machine busy while it exists, as a host's machine is during an export:
// work on the plug-in's other threads must not be able to keep up by luck.
#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace vantortest
{

class BusyCores
{
public:
    BusyCores()
    {
        const auto count = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i)
            threads.emplace_back(
                [this]
                {
                    volatile double sink = 1.0;
                    while (!stopping.load(std::memory_order_relaxed))
                        for (int k = 0; k < 10000; ++k)
                            sink = sink * 1.0000001 + 1e-9;
                });
    }

    ~BusyCores()
    {
        stopping = true;
        for (auto& thread : threads)
            thread.join();
    }

private:
    std::atomic<bool> stopping{false};
    std::vector<std::thread> threads;
};

} // namespace vantortest
