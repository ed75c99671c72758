#include "ui/kit/ScriptTimers.h"

namespace blueprint
{

struct ScriptTimers::Entry : private juce::Timer
{
    Entry(ScriptTimers& ownerIn, int idIn, juce::var callbackIn, bool repeatingIn,
          juce::Array<juce::var> argsIn)
        : owner(ownerIn), id(idIn), callback(std::move(callbackIn)), repeating(repeatingIn),
          args(std::move(argsIn))
    {
    }

    ~Entry() override { stopTimer(); }

    void start(int delayMs) { startTimer(juce::jmax(1, delayMs)); }

    void timerCallback() override { owner.fire(id); }

    ScriptTimers& owner;
    const int id;
    const juce::var callback;
    const bool repeating;
    const juce::Array<juce::var> args;
};

ScriptTimers::ScriptTimers() = default;
ScriptTimers::~ScriptTimers() = default;

int ScriptTimers::schedule(const juce::var& callback, int delayMs, bool repeating,
                           const juce::Array<juce::var>& args)
{
    const int id = ++lastId;
    auto entry = std::make_unique<Entry>(*this, id, callback, repeating, args);
    auto* raw = entry.get();
    entries[id] = std::move(entry);

    if (delayMs <= 0 && !repeating)
        post(id);
    else
        raw->start(delayMs);
    return id;
}

void ScriptTimers::post(int id)
{
    juce::MessageManager::callAsync(
        [self = juce::WeakReference<ScriptTimers>(this), id]
        {
            if (self != nullptr)
                self->fire(id);
        });
}

void ScriptTimers::cancel(int id)
{
    entries.erase(id);
}

void ScriptTimers::cancelAll()
{
    entries.clear();
}

void ScriptTimers::fire(int id)
{
    auto found = entries.find(id);
    if (found == entries.end())
        return;

    // The callback may cancel or schedule timers, so keep what it needs outside the map.
    const auto callback = found->second->callback;
    const auto args = found->second->args;
    if (!found->second->repeating)
        entries.erase(found);

    if (auto fn = callback.getNativeFunction())
        fn(juce::var::NativeFunctionArgs(juce::var(), args.begin(), args.size()));
}

} // namespace blueprint
