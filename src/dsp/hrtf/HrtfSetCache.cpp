#include "dsp/hrtf/HrtfSetCache.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

namespace brisel::hrtfsetcache
{
namespace
{
// Prepared sets kept after their last renderer lets go: a host that prepares again at the rate it just
// left finds its set ready.
constexpr std::size_t numKept = 2;

// The built-in set's key; a personal set's is the hash of its file.
const juce::String builtInKey = "built-in";

struct Cache
{
    std::mutex lock;
    std::map<std::pair<juce::String, double>, std::weak_ptr<const PreparedHrtfSet>> bySetAndRate;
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
    if (c.recent.size() > numKept)
        c.recent.pop_back();
}

/** The prepared set of `key` at sampleRate, made from what `measure` returns when there is none; null
    when the rate is out of range, measure returns nothing or the set cannot be prepared. */
template <typename Measure>
std::shared_ptr<const PreparedHrtfSet> get(const juce::String& key, double sampleRate, Measure&& measure)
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
    auto& entry = c.bySetAndRate[{key, sampleRate}];
    auto set = entry.lock();
    if (set == nullptr)
    {
        const std::optional<HrtfSet> measured = measure();
        if (!measured)
            return nullptr;
        try
        {
            set = std::make_shared<const PreparedHrtfSet>(*measured, sampleRate);
        }
        catch (const std::invalid_argument& reason)
        {
            juce::Logger::outputDebugString("HrtfSetCache: " + juce::String(reason.what()));
            return nullptr;
        }
        entry = set;
    }
    keepRecent(c, set);
    return set;
}

/** The measurements and the equaliser of a listener's own set, as the renderer takes a set. */
HrtfSet measuredSetOf(const PersonalResponseSet& personal)
{
    const auto& measurements = personal.getMeasurements();
    HrtfSet set;
    set.sampleRate = measurements.sampleRate();
    for (std::size_t m = 0; m < measurements.numMeasurements(); ++m)
    {
        const auto d = measurements.direction(m);
        set.directions.push_back({d.x, d.y, d.z});
        for (auto ear : {0, 1})
        {
            const auto* first = measurements.samples(m, ear);
            (ear == 0 ? set.left : set.right).emplace_back(first, first + measurements.length());
        }
    }
    const auto& filter = personal.getEqualiser().filter();
    set.equaliser.assign(filter.begin(), filter.end());
    return set;
}
} // namespace

std::shared_ptr<const PreparedHrtfSet> getBuiltIn(double sampleRate)
{
    return get(builtInKey, sampleRate, [] { return readEmbeddedHrtfSet(); });
}

std::shared_ptr<const PreparedHrtfSet> getPersonal(const PersonalResponseSet& set, double sampleRate)
{
    return get(set.getHash(), sampleRate,
               [&]() -> std::optional<HrtfSet>
               {
                   auto measured = measuredSetOf(set);
                   if (const auto problem = findProblem(measured); problem.isNotEmpty())
                   {
                       juce::Logger::outputDebugString("HrtfSetCache: " + set.getName() +
                                                       " cannot be heard directly (" + problem + ")");
                       return std::nullopt;
                   }
                   return measured;
               });
}

} // namespace brisel::hrtfsetcache
