#include "dsp/HrtfSetCache.h"

#include <deque>
#include <map>
#include <mutex>

namespace brisel::hrtfsetcache
{
namespace
{
// Rates kept prepared after their last renderer lets go: a host that prepares again at the rate it
// just left finds the set ready.
constexpr std::size_t numKeptRates = 2;

struct Cache
{
    std::mutex lock;
    std::map<double, std::weak_ptr<const PreparedHrtfSet>> byRate;
    std::deque<std::shared_ptr<const PreparedHrtfSet>> recent;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

void keepRecent(Cache& c, const std::shared_ptr<const PreparedHrtfSet>& set)
{
    for (auto it = c.recent.begin(); it != c.recent.end(); ++it)
        if (*it == set)
        {
            c.recent.erase(it);
            break;
        }
    c.recent.push_front(set);
    if (c.recent.size() > numKeptRates)
        c.recent.pop_back();
}
} // namespace

std::shared_ptr<const PreparedHrtfSet> getBuiltIn(double sampleRate)
{
    if (!(sampleRate >= 8000.0 && sampleRate <= 768000.0))
    {
        juce::Logger::outputDebugString("HrtfSetCache: no measured set for a rate of " +
                                        juce::String(sampleRate) + " Hz");
        return nullptr;
    }

    // One lock for look-up and making: two renderers asking for a new rate at once make it once.
    auto& c = cache();
    const std::lock_guard<std::mutex> guard(c.lock);
    auto set = c.byRate[sampleRate].lock();
    if (set == nullptr)
    {
        const auto measured = readEmbeddedHrtfSet();
        if (!measured)
            return nullptr;
        set = std::make_shared<const PreparedHrtfSet>(*measured, sampleRate);
        c.byRate[sampleRate] = set;
    }
    keepRecent(c, set);
    return set;
}

} // namespace brisel::hrtfsetcache
